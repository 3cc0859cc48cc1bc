// A reader for Blender 2.80 .blend files (64-bit pointers, little-endian,
// plain or gzip-compressed), for tests that need real Blender records.
//
// Index of this file (search for "[SECTION]"):
//   [SECTION] Main and bContext layout   the offsets of the two built records
//   [SECTION] Field access               memcpy reads of record fields
//   [SECTION] Blocks and the reader      BlendFile and its lookups
//
// What a loaded file gives: every block of the file laid in its own memory
// (16-byte aligned, zero-padded to a multiple of 16), in Blender 2.80
// release layout (the reference SDNA; blocks of a file whose SDNA differs are
// converted field by field), with every pointer relinked to the new memory
// (unknown addresses become null), the ID blocks linked into a Main record's
// lists in file order, and a bContext-like record from the window manager.
//
// Records are read and written with memcpy in the host's byte order, which
// must be little-endian like the files. No exception leaves the API: a file
// that cannot be read gives a null reader and a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/blend/blend_inflate.h"
#include "tests/host/blend/blend_sdna.h"

// [SECTION] Main and bContext layout
// ============================================================================
// Main and bContext are never stored in a file: the reader builds them at
// these Blender 2.80 (64-bit) offsets. They are all in this one block so that
// they can be taken from another layout table later.
namespace blend::main_layout {

constexpr std::size_t kMainSize = 2048;  // covers every list below (zero tail)
constexpr std::size_t kMain_next = 0;
constexpr std::size_t kMain_prev = 8;
constexpr std::size_t kMain_name = 16;  // char[1024]: the file's path
constexpr std::size_t kMain_name_size = 1024;
constexpr std::size_t kMain_versionfile = 1040;     // short
constexpr std::size_t kMain_subversionfile = 1042;  // short
constexpr std::size_t kMain_minversionfile = 1044;  // short
constexpr std::size_t kMain_minsubversionfile = 1046;
constexpr std::size_t kMain_build_commit_timestamp = 1048;  // uint64_t
constexpr std::size_t kMain_build_hash = 1056;              // char[16]
constexpr std::size_t kMain_build_hash_size = 16;
constexpr std::size_t kMain_curlib = 1088;
// The ID lists (ListBase, 16 bytes each). Checked against Blender's source:
// scenes through images. The later ones follow the order of 2.80's lists and
// are used by this reader's own lookups only.
constexpr std::size_t kMain_scenes = 1096;
constexpr std::size_t kMain_libraries = 1112;
constexpr std::size_t kMain_objects = 1128;
constexpr std::size_t kMain_meshes = 1144;
constexpr std::size_t kMain_curves = 1160;
constexpr std::size_t kMain_metaballs = 1176;
constexpr std::size_t kMain_materials = 1192;
constexpr std::size_t kMain_textures = 1208;
constexpr std::size_t kMain_images = 1224;
constexpr std::size_t kMain_lattices = 1240;
constexpr std::size_t kMain_lights = 1256;
constexpr std::size_t kMain_cameras = 1272;
constexpr std::size_t kMain_ipo = 1288;
constexpr std::size_t kMain_shapekeys = 1304;
constexpr std::size_t kMain_worlds = 1320;
constexpr std::size_t kMain_screens = 1336;
constexpr std::size_t kMain_fonts = 1352;
constexpr std::size_t kMain_texts = 1368;
constexpr std::size_t kMain_speakers = 1384;
constexpr std::size_t kMain_lightprobes = 1400;
constexpr std::size_t kMain_sounds = 1416;
constexpr std::size_t kMain_collections = 1432;
constexpr std::size_t kMain_armatures = 1448;
constexpr std::size_t kMain_actions = 1464;
constexpr std::size_t kMain_nodetrees = 1480;
constexpr std::size_t kMain_brushes = 1496;
constexpr std::size_t kMain_particles = 1512;
constexpr std::size_t kMain_palettes = 1528;
constexpr std::size_t kMain_paintcurves = 1544;
constexpr std::size_t kMain_wm = 1560;
constexpr std::size_t kMain_gpencils = 1576;
constexpr std::size_t kMain_movieclips = 1592;
constexpr std::size_t kMain_masks = 1608;
constexpr std::size_t kMain_linestyles = 1624;
constexpr std::size_t kMain_cachefiles = 1640;
constexpr std::size_t kMain_workspaces = 1656;

// Block code of an ID type and the Main list its blocks go to. Screens are
// stored under "SN" although their names start with "SR".
struct MainList {
  char code[3];
  std::size_t offset;
};
constexpr MainList kMainLists[] = {
    {"SC", kMain_scenes},      {"LI", kMain_libraries},   {"OB", kMain_objects},    {"ME", kMain_meshes},
    {"CU", kMain_curves},      {"MB", kMain_metaballs},   {"MA", kMain_materials},  {"TE", kMain_textures},
    {"IM", kMain_images},      {"LT", kMain_lattices},    {"LA", kMain_lights},     {"CA", kMain_cameras},
    {"IP", kMain_ipo},         {"KE", kMain_shapekeys},   {"WO", kMain_worlds},     {"SN", kMain_screens},
    {"VF", kMain_fonts},       {"TX", kMain_texts},       {"SK", kMain_speakers},   {"LP", kMain_lightprobes},
    {"SO", kMain_sounds},      {"GR", kMain_collections}, {"AR", kMain_armatures},  {"AC", kMain_actions},
    {"NT", kMain_nodetrees},   {"BR", kMain_brushes},     {"PA", kMain_particles},  {"PL", kMain_palettes},
    {"PC", kMain_paintcurves}, {"WM", kMain_wm},          {"GD", kMain_gpencils},   {"MC", kMain_movieclips},
    {"MS", kMain_masks},       {"LS", kMain_linestyles},  {"CF", kMain_cachefiles}, {"WS", kMain_workspaces},
};

// bContext: wm = {manager, window, workspace, screen, area, region, ...},
// data = {main, scene, ...}.
constexpr std::size_t kContextSize = 128;
constexpr std::size_t kContext_wm_manager = 8;
constexpr std::size_t kContext_wm_window = 16;
constexpr std::size_t kContext_wm_workspace = 24;
constexpr std::size_t kContext_wm_screen = 32;
constexpr std::size_t kContext_wm_area = 40;
constexpr std::size_t kContext_wm_region = 48;
constexpr std::size_t kContext_data_main = 88;
constexpr std::size_t kContext_data_scene = 96;

// ListBase {first, last} and the ID head {next, prev, ..., name}.
constexpr std::size_t kListBase_first = 0;
constexpr std::size_t kListBase_last = 8;
constexpr std::size_t kID_next = 0;
constexpr std::size_t kID_prev = 8;
constexpr std::size_t kID_name = 32;
constexpr std::size_t kID_name_size = 66;

}  // namespace blend::main_layout
// ==== end of the Main and bContext layout ===================================

namespace blend {

// [SECTION] Field access
// A field of a record at a byte offset; the caller guarantees the record holds it.
template <typename T>
T read_field(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const std::byte*>(record) + offset, sizeof(T));
  return value;
}
inline void* read_pointer(const void* record, std::size_t offset) { return read_field<void*>(record, offset); }
// Text of a char[capacity] field, up to its terminator (or capacity).
std::string read_text(const void* record, std::size_t offset, std::size_t capacity);

// [SECTION] Blocks and the reader

// Where the reference layout comes from; the reference SDNA of a path is
// read once per process and shared.
struct LoadOptions {
  std::shared_ptr<const Sdna> reference;    // used when set
  std::string reference_path;               // else this file's SDNA; empty: default_reference_path()
  std::size_t max_size = kMaxInflatedSize;  // larger files (or inflated data) are refused
};

// The shared test data folder and the file whose SDNA is the 2.80 release layout.
std::string default_data_dir();
std::string default_reference_path();
// The SDNA of a .blend file (plain or gzip), cached by path. Null and a message on failure.
std::shared_ptr<const Sdna> load_reference_layout(const std::string& path, std::string& r_error);

struct Block {
  enum class Kind {
    raw,        // untyped data (SDNA index 0): copied as is
    same,       // struct identical to the reference layout: copied as is
    converted,  // struct laid out anew in the reference layout
    dropped,    // struct absent from the reference layout: no record (data is null)
  };
  std::string code;               // trailing zero bytes removed: "OB", "DATA", "GLOB"
  std::uint64_t old_address = 0;  // address when the file was written
  int sdna_index = 0;             // struct index in the file's SDNA
  int count = 0;                  // records in the block
  std::string struct_name;        // from the file's SDNA ("Link" for raw data)
  int struct_index = -1;          // in the reference layout; -1 for raw and dropped blocks
  Kind kind = Kind::raw;
  std::byte* data = nullptr;              // the records in memory
  std::size_t size = 0;                   // bytes used (count * reference size, or the raw length)
  std::span<const std::byte> file_bytes;  // the block's bytes as stored in the file

  // An ID data-block: a two-letter code ("OB", "SN") holding a struct that starts with an ID.
  bool is_id = false;
};

class BlendFile {
 public:
  // Null with a message in r_error when the file cannot be read or is
  // damaged (bad header, unsupported pointer size or byte order, truncated
  // or inconsistent blocks, damaged SDNA, no reference layout).
  static std::unique_ptr<BlendFile> open(const std::string& path, const LoadOptions& options, std::string& r_error);
  static std::unique_ptr<BlendFile> open(const std::string& path, std::string& r_error);
  // The same from bytes in memory; name is used as Main's file path.
  static std::unique_ptr<BlendFile> open_bytes(std::vector<std::byte> bytes, const std::string& name,
                                               const LoadOptions& options, std::string& r_error);

  BlendFile(const BlendFile&) = delete;
  BlendFile& operator=(const BlendFile&) = delete;
  ~BlendFile();

  // Header: "BLENDER-v280" gives 280; the subversion comes from the file's
  // FileGlobal (-1 without one).
  int version() const { return version_; }
  int subversion() const { return subversion_; }
  bool was_gzip() const { return was_gzip_; }

  const Sdna& file_sdna() const { return *file_sdna_; }
  // The reference layout: the layout of every record handed out.
  const Sdna& layout() const { return *layout_; }

  const std::vector<Block>& blocks() const { return blocks_; }
  // The block the file stored at (or around) an old address; null when none.
  const Block* block_by_old_address(std::uint64_t address) const;
  // The block whose memory holds addr (start or inside); null when none.
  const Block* block_of(const void* addr) const;
  // The first block with this code ("GLOB", "WM"), null when none.
  const Block* first_block(std::string_view code) const;

  // An ID record by its whole name ("OBPlane", "MEPlane", "SRLayout"); null when absent.
  void* find_id(std::string_view name) const;
  // ID records of one block code in file order ("OB"; "SR" is taken as "SN").
  std::vector<void*> ids(std::string_view code) const;

  // The Main record (main_layout::kMainSize bytes).
  void* main() const { return main_; }
  // The bContext-like record (main_layout::kContextSize bytes): manager, first
  // window, its workspace and screen, Main and the window's scene. Null when
  // the file has no usable window chain; context_error() says why.
  void* context() const { return context_; }
  const std::string& context_error() const { return context_error_; }
  // Sets the context's area to the first area of the screen with this space
  // type and its region to that area's first region of region_type. False
  // (context unchanged) when there is no such area.
  bool context_select_area(int space_type, int region_type = 0);

 private:
  BlendFile() = default;
  struct Loader;
  bool build_main(std::string& r_error);
  void build_context();

  std::string file_path_;
  std::vector<std::byte> file_;  // the (inflated) file, kept for Block::file_bytes
  bool was_gzip_ = false;
  int version_ = 0;
  int subversion_ = -1;
  std::shared_ptr<const Sdna> file_sdna_;
  std::shared_ptr<const Sdna> layout_;
  std::vector<Block> blocks_;
  struct OldRange {
    std::uint64_t start = 0, end = 0;  // [start, end), end == start for an empty block
    std::size_t block = 0;
    std::uint64_t max_end = 0;  // largest end of this and all earlier ranges
  };
  std::vector<OldRange> old_ranges_;    // by start, dropped blocks excluded
  std::vector<std::size_t> by_memory_;  // block indices by data address
  struct Storage;
  std::vector<std::unique_ptr<Storage>> storage_;
  void* main_ = nullptr;
  void* context_ = nullptr;
  std::string context_error_;
};

}  // namespace blend
