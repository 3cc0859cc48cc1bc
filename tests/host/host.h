// The test host: lays out Blender 2.80 records in memory, byte by byte, at
// the offsets of its own table (host_layout.h), the way Blender would hand
// them to the module. It never includes the module's record headers.
//
// Every record lives until its Host is destroyed. Records start zeroed (as
// Blender's calloc'ed records do), or filled with the host's fill byte
// (set_fill), which lets a test check that bytes outside the written fields
// stay untouched. The builders write every field of the table for their
// record (NULL pointers, empty lists and zeros unless given otherwise); only
// the bytes the table does not name keep the fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/host_layout.h"

namespace th {

// A span of bytes of a record: a field's offset and width.
struct Field {
  std::size_t offset;
  std::size_t width;
};

// The integer rectangle rcti (and the four ints of a rctf's layout).
struct RectI {
  int xmin = 0;
  int xmax = 0;
  int ymin = 0;
  int ymax = 0;
  bool operator==(const RectI&) const = default;
};

// One host record: an address and a size, with typed access at offsets.
struct Rec {
  std::byte* p = nullptr;
  std::size_t size = 0;

  explicit operator bool() const { return p != nullptr; }
  void* addr() const { return p; }
  template <typename T>
  T* as() const {
    return reinterpret_cast<T*>(p);
  }

  template <typename T>
  void set(std::size_t offset, const T& value) const {
    check(offset, sizeof(T));
    std::memcpy(p + offset, &value, sizeof(T));
  }
  template <typename T>
  T get(std::size_t offset) const {
    check(offset, sizeof(T));
    T value;
    std::memcpy(&value, p + offset, sizeof(T));
    return value;
  }
  void set_ptr(std::size_t offset, const void* target) const { set<const void*>(offset, target); }
  void set_ptr(std::size_t offset, const Rec& target) const { set_ptr(offset, target.p); }
  void* get_ptr(std::size_t offset) const { return get<void*>(offset); }
  // Writes text and its terminator into a char[capacity] field.
  void set_text(std::size_t offset, std::size_t capacity, const std::string& text) const;
  std::string get_text(std::size_t offset, std::size_t capacity) const;
  // count floats from offset on.
  void set_floats(std::size_t offset, const float* values, std::size_t count) const;
  std::vector<float> get_floats(std::size_t offset, std::size_t count) const;
  void set_rect(std::size_t offset, const RectI& rect) const;
  RectI get_rect(std::size_t offset) const;
  // An empty ListBase at offset.
  void clear_list(std::size_t offset) const;
  // True when every byte of [offset, offset + count) holds value.
  bool bytes_are(std::size_t offset, std::size_t count, std::byte value) const;

  // A copy of the record's bytes, to compare with after a call.
  std::vector<std::byte> snapshot() const;
  // True when every byte outside the given fields equals its byte in before.
  bool unchanged_except(const std::vector<std::byte>& before,
                        std::initializer_list<Field> written = {}) const;

 private:
  void check(std::size_t offset, std::size_t width) const;
};

// The bContext parts; an empty Rec stands for NULL.
struct ContextDesc {
  Rec window{};
  Rec screen{};
  Rec area{};
  Rec region{};
  Rec main{};
  Rec scene{};
};

// The fields of a wmEvent the module reads (window coordinates).
struct EventDesc {
  short type = 0;
  short val = 0;
  int x = 0;
  int y = 0;
};

struct RegionDesc {
  short regiontype = layout::kRGN_TYPE_WINDOW;
  short do_draw = 0;
  RectI winrct{};
  RectI drawrct{};
  short sizex = 0;
  short sizey = 0;
  Rec regiondata{};  // RegionView3D in a 3D view's window region
};

// A RegionView3D: matrices row by row (16 floats), identity by default.
struct View3DDesc {
  std::vector<float> winmat;   // empty: identity
  std::vector<float> viewmat;  // empty: identity
  std::vector<float> persmat;  // empty: identity
  char is_persp = 1;
  char persp = 1;
};

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The byte that fills every record made from now on (0 by default).
  void set_fill(std::byte fill) { fill_ = fill; }
  std::byte fill() const { return fill_; }

  // A record of the given size holding the fill byte (or the given one),
  // 16-byte aligned.
  Rec alloc(std::size_t size) { return alloc(size, fill_); }
  Rec alloc(std::size_t size, std::byte fill);

  // An ID data-block of the given record size: the name is the two-letter
  // code followed by the name ("OB" + "Cube"); next, prev, lib and
  // properties NULL, flag, tag and us 0.
  Rec make_id(std::size_t size, const std::string& code, const std::string& name);

  // Appends elem to the ListBase at list_offset of owner (next/prev linked).
  static void list_append(const Rec& owner, std::size_t list_offset, const Rec& elem);

  // [context and window]
  Rec make_context(const ContextDesc& desc);
  // A window showing the view layer of that name; no event state.
  Rec make_window(const std::string& view_layer_name);
  // A wmEvent made the window's eventstate; returns the event.
  Rec set_event(const Rec& window, const EventDesc& event);

  // [screen]
  Rec make_screen(const std::string& name);
  // An area of that space type appended to the screen's areabase, with no
  // regions and no spaces.
  Rec add_area(const Rec& screen, char spacetype);
  // A region appended to the area's regionbase; View2D all zero.
  Rec add_region(const Rec& area, const RegionDesc& desc);
  Rec make_rv3d(const View3DDesc& desc = {});

  // [main, scenes and objects]
  Rec make_main();
  // A scene appended to main's scene list (not linked when main is empty).
  Rec add_scene(const Rec& main, const std::string& name);
  // An image appended to main's image list.
  Rec add_image(const Rec& main, const std::string& name);
  Rec add_view_layer(const Rec& scene, const std::string& name, short flag = 0);
  // A Base for object appended to the layer's object_bases.
  Rec add_layer_base(const Rec& view_layer, const Rec& object, short flag = 0);
  // A Base for object appended to the scene's legacy base list.
  Rec add_legacy_base(const Rec& scene, const Rec& object, short flag = 0);
  // An object: identity obmat and imat, unit size, identity quat.
  Rec make_object(const std::string& name, short type);

  // [ID properties]
  // A group property of that name with no children.
  Rec make_idprop_group(const std::string& name);
  // Children appended to group's data.group (its len counts them).
  Rec add_idprop_int(const Rec& group, const std::string& name, int value);
  Rec add_idprop_string(const Rec& group, const std::string& name, const std::string& text);
  Rec add_idprop_group(const Rec& group, const std::string& name);
  // Hangs group as the ID's properties.
  static void attach_properties(const Rec& id, const Rec& group);

 private:
  struct Block {
    std::unique_ptr<std::byte[]> storage;
  };
  Rec make_idprop(char type, const std::string& name);
  Rec add_base(const Rec& owner, std::size_t list_offset, const Rec& object, short flag);
  void append_to_group(const Rec& group, const Rec& child);

  std::vector<Block> blocks_;
  std::byte fill_{0};
};

}  // namespace th
