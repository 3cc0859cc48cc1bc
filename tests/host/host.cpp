/*
 * Builds fake Blender records as raw byte blocks and links them by writing addresses at the
 * offsets of the layout table. Rec is a non-owning view, an address and a size, whose accessors
 * check the bounds before they copy bytes; Host owns the storage behind each record it builds.
 * Builders allocate, write their fields and then append the record to the list of its owner, so a
 * scene grows from the outside in: main, scene, view layer, base, or screen, area, region. An
 * owner's ListBase must be cleared before the first append, because list_append trusts the last
 * pointer it finds there.
 */
#include "tests/host/host.h"

#include <cstdlib>
#include <stdexcept>

namespace th {

namespace L = layout;

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Writes one 4x4 matrix of a record: identity for an empty vector, otherwise exactly 16 floats. A
// 3x3 matrix of 9 values throws instead of being padded.
void set_matrix(const Rec& rec, std::size_t offset, const std::vector<float>& values) {
  if (values.empty()) {
    rec.set_floats(offset, kIdentity, 16);
    return;
  }
  if (values.size() != 16) throw std::invalid_argument("test host: a matrix takes 16 floats");
  rec.set_floats(offset, values.data(), 16);
}

// Needed by records that may never enter a list, such as windows, events or unlinked scenes: with
// a nonzero fill their next and prev would otherwise hold garbage addresses.
void clear_links(const Rec& rec) {
  rec.set_ptr(L::kLink_next, nullptr);
  rec.set_ptr(L::kLink_prev, nullptr);
}

}  // namespace

// [Rec]

void Rec::check(std::size_t offset, std::size_t width) const {
  // A field may end exactly at the record's end: in a 32-byte event, offset 24 with width 4
  // passes, while offset 30 with width 4 gives 34 and throws. An empty Rec fails for each field.
  if (p == nullptr || offset + width > size) {
    throw std::out_of_range("test host: field outside its record");
  }
}

// The terminator must fit too, so a char[64] field takes at most 63 characters. Only the text and
// its terminator are written; bytes after them keep what they held, which is why several builders
// zero the field first.
void Rec::set_text(std::size_t offset, std::size_t capacity, const std::string& text) const {
  if (text.size() + 1 > capacity) throw std::length_error("test host: text longer than its field");
  check(offset, capacity);
  std::memcpy(p + offset, text.c_str(), text.size() + 1);
}

std::string Rec::get_text(std::size_t offset, std::size_t capacity) const {
  check(offset, capacity);
  const char* s = reinterpret_cast<const char*>(p + offset);
  // strnlen keeps the read inside the field when it holds no terminator.
  return std::string(s, strnlen(s, capacity));
}

void Rec::set_floats(std::size_t offset, const float* values, std::size_t count) const {
  check(offset, count * sizeof(float));
  std::memcpy(p + offset, values, count * sizeof(float));
}

std::vector<float> Rec::get_floats(std::size_t offset, std::size_t count) const {
  check(offset, count * sizeof(float));
  std::vector<float> values(count);
  std::memcpy(values.data(), p + offset, count * sizeof(float));
  return values;
}

void Rec::set_rect(std::size_t offset, const RectI& rect) const {
  set<int>(offset + L::kRect_xmin, rect.xmin);
  set<int>(offset + L::kRect_xmax, rect.xmax);
  set<int>(offset + L::kRect_ymin, rect.ymin);
  set<int>(offset + L::kRect_ymax, rect.ymax);
}

RectI Rec::get_rect(std::size_t offset) const {
  return RectI{get<int>(offset + L::kRect_xmin), get<int>(offset + L::kRect_xmax),
               get<int>(offset + L::kRect_ymin), get<int>(offset + L::kRect_ymax)};
}

void Rec::clear_list(std::size_t offset) const {
  set_ptr(offset + L::kListBase_first, nullptr);
  set_ptr(offset + L::kListBase_last, nullptr);
}

bool Rec::bytes_are(std::size_t offset, std::size_t count, std::byte value) const {
  check(offset, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (p[offset + i] != value) return false;
  }
  return true;
}

// The check with offset 0 passes for every real record, so its effect is to make an empty Rec
// throw.
std::vector<std::byte> Rec::snapshot() const {
  check(0, size);
  return std::vector<std::byte>(p, p + size);
}

// Fields are half-open byte ranges: offset 232 with width 2 exempts bytes 232 and 233 but not 234.
// With no fields given, the whole record must be unchanged.
bool Rec::unchanged_except(const std::vector<std::byte>& before,
                           std::initializer_list<Field> written) const {
  if (before.size() != size) throw std::invalid_argument("test host: snapshot of another record");
  for (std::size_t i = 0; i < size; ++i) {
    bool in_written = false;
    for (const Field& f : written) in_written = in_written || (i >= f.offset && i < f.offset + f.width);
    if (!in_written && p[i] != before[i]) return false;
  }
  return true;
}

// [Host: basics]

Rec Host::alloc(std::size_t size, std::byte fill) {
  // Over-allocate so that the record can start on a 16-byte boundary.
  Block block{std::make_unique<std::byte[]>(size + 16)};
  auto base = reinterpret_cast<std::uintptr_t>(block.storage.get());
  // Rounds up to a multiple of 16: a base ending in 0x08 becomes one ending in 0x10, skipping 8
  // bytes. At most 15 bytes are skipped, so the 16 extra bytes always leave room for size.
  auto* start = reinterpret_cast<std::byte*>((base + 15) & ~static_cast<std::uintptr_t>(15));
  std::memset(start, static_cast<int>(fill), size);
  // Moving the block hands over the pointer, not the bytes, so start stays valid here and whenever
  // blocks_ grows later. Records can therefore store each other's addresses.
  blocks_.push_back(std::move(block));
  return Rec{start, size};
}

Rec Host::make_id(std::size_t size, const std::string& code, const std::string& name) {
  Rec id = alloc(size);
  clear_links(id);
  id.set_ptr(L::kID_lib, nullptr);
  // The two-letter code shares the 66-byte field, which leaves 63 characters for the name.
  id.set_text(L::kID_name, L::kID_name_size, code + name);
  id.set<short>(L::kID_flag, 0);
  id.set<int>(L::kID_tag, 0);
  id.set<int>(L::kID_us, 0);
  id.set_ptr(L::kID_properties, nullptr);
  return id;
}

// The links lie inside elem, so it can be in only one list at a time. Appending A to an empty list
// makes it both first and last; appending B then sets A's next to B, B's prev to A, and last to B,
// leaving first alone.
void Host::list_append(const Rec& owner, std::size_t list_offset, const Rec& elem) {
  void* last = owner.get_ptr(list_offset + L::kListBase_last);
  elem.set_ptr(L::kLink_next, nullptr);
  elem.set_ptr(L::kLink_prev, last);
  if (last != nullptr) {
    // The list holds a bare address without a size, so this write to the previous element cannot
    // go through the bounds check of Rec.
    std::memcpy(static_cast<std::byte*>(last) + L::kLink_next, &elem.p, sizeof(void*));
  } else {
    owner.set_ptr(list_offset + L::kListBase_first, elem);
  }
  owner.set_ptr(list_offset + L::kListBase_last, elem);
}

// [Host: context and window]

Rec Host::make_context(const ContextDesc& desc) {
  Rec ctx = alloc(L::kbContextSize);
  ctx.set_ptr(L::kbContext_wm_window, desc.window);
  ctx.set_ptr(L::kbContext_wm_screen, desc.screen);
  ctx.set_ptr(L::kbContext_wm_area, desc.area);
  ctx.set_ptr(L::kbContext_wm_region, desc.region);
  ctx.set_ptr(L::kbContext_data_main, desc.main);
  ctx.set_ptr(L::kbContext_data_scene, desc.scene);
  return ctx;
}

Rec Host::make_window(const std::string& view_layer_name) {
  Rec win = alloc(L::kwmWindowSize);
  clear_links(win);
  std::memset(win.p + L::kwmWindow_view_layer_name, 0, L::kwmWindow_view_layer_name_size);
  win.set_text(L::kwmWindow_view_layer_name, L::kwmWindow_view_layer_name_size, view_layer_name);
  win.set_ptr(L::kwmWindow_eventstate, nullptr);
  return win;
}

// Each call allocates a new event and repoints the window; an earlier event stays allocated, so a
// Rec kept from before still reads its own old values.
Rec Host::set_event(const Rec& window, const EventDesc& event) {
  Rec ev = alloc(L::kwmEventSize);
  clear_links(ev);
  ev.set<short>(L::kwmEvent_type, event.type);
  ev.set<short>(L::kwmEvent_val, event.val);
  ev.set<int>(L::kwmEvent_x, event.x);
  ev.set<int>(L::kwmEvent_y, event.y);
  window.set_ptr(L::kwmWindow_eventstate, ev);
  return ev;
}

// [Host: screen]

Rec Host::make_screen(const std::string& name) {
  Rec screen = make_id(L::kbScreenSize, "SR", name);
  screen.clear_list(L::kbScreen_areabase);
  return screen;
}

Rec Host::add_area(const Rec& screen, char spacetype) {
  Rec area = alloc(L::kScrAreaSize);
  area.set<char>(L::kScrArea_spacetype, spacetype);
  area.set<char>(L::kScrArea_do_refresh, 0);
  area.clear_list(L::kScrArea_spacedata);
  area.clear_list(L::kScrArea_regionbase);
  list_append(screen, L::kbScreen_areabase, area);
  return area;
}

Rec Host::add_region(const Rec& area, const RegionDesc& desc) {
  Rec region = alloc(L::kARegionSize);
  // The embedded View2D fills bytes 16 to 183, so this stops right where winrct begins.
  std::memset(region.p + L::kARegion_v2d, 0, L::kView2DSize);
  region.set_rect(L::kARegion_winrct, desc.winrct);
  region.set_rect(L::kARegion_drawrct, desc.drawrct);
  region.set<short>(L::kARegion_regiontype, desc.regiontype);
  region.set<short>(L::kARegion_sizex, desc.sizex);
  region.set<short>(L::kARegion_sizey, desc.sizey);
  region.set<short>(L::kARegion_do_draw, desc.do_draw);
  region.set_ptr(L::kARegion_regiondata, desc.regiondata);
  list_append(area, L::kScrArea_regionbase, region);
  return region;
}

// The three matrices are stored independently: persmat is not computed from winmat and viewmat, so
// a test that sets one must supply matching values for the others.
Rec Host::make_rv3d(const View3DDesc& desc) {
  Rec rv3d = alloc(L::kRegionView3DSize);
  set_matrix(rv3d, L::kRegionView3D_winmat, desc.winmat);
  set_matrix(rv3d, L::kRegionView3D_viewmat, desc.viewmat);
  set_matrix(rv3d, L::kRegionView3D_persmat, desc.persmat);
  rv3d.set<char>(L::kRegionView3D_is_persp, desc.is_persp);
  rv3d.set<char>(L::kRegionView3D_persp, desc.persp);
  return rv3d;
}

// [Host: main, scenes and objects]

Rec Host::make_main() {
  Rec main = alloc(L::kMainSize);
  main.clear_list(L::kMain_scenes);
  main.clear_list(L::kMain_images);
  return main;
}

Rec Host::add_scene(const Rec& main, const std::string& name) {
  Rec scene = make_id(L::kSceneSize, "SC", name);
  scene.clear_list(L::kScene_base);
  scene.clear_list(L::kScene_view_layers);
  // Without a main the scene still has NULL links from make_id and can be used on its own.
  if (main) list_append(main, L::kMain_scenes, scene);
  return scene;
}

Rec Host::add_image(const Rec& main, const std::string& name) {
  Rec image = make_id(L::kImageSize, "IM", name);
  if (main) list_append(main, L::kMain_images, image);
  return image;
}

Rec Host::add_view_layer(const Rec& scene, const std::string& name, short flag) {
  Rec layer = alloc(L::kViewLayerSize);
  std::memset(layer.p + L::kViewLayer_name, 0, L::kViewLayer_name_size);
  layer.set_text(L::kViewLayer_name, L::kViewLayer_name_size, name);
  layer.set<short>(L::kViewLayer_flag, flag);
  layer.clear_list(L::kViewLayer_object_bases);
  list_append(scene, L::kScene_view_layers, layer);
  return layer;
}

// The links belong to the base and not to the object, so one object can have bases in several
// layers and in the legacy list at once.
Rec Host::add_base(const Rec& owner, std::size_t list_offset, const Rec& object, short flag) {
  Rec base = alloc(L::kBaseSize);
  base.set<short>(L::kBase_flag, flag);
  base.set_ptr(L::kBase_object, object);
  list_append(owner, list_offset, base);
  return base;
}

Rec Host::add_layer_base(const Rec& view_layer, const Rec& object, short flag) {
  return add_base(view_layer, L::kViewLayer_object_bases, object, flag);
}

Rec Host::add_legacy_base(const Rec& scene, const Rec& object, short flag) {
  return add_base(scene, L::kScene_base, object, flag);
}

// The matrices are plain stored values: changing loc, rot or size afterwards does not update obmat
// or imat, so a test that moves an object must write those as well.
Rec Host::make_object(const std::string& name, short type) {
  Rec ob = make_id(L::kObjectSize, "OB", name);
  const float zero3[3] = {0, 0, 0};
  const float one3[3] = {1, 1, 1};
  const float quat[4] = {1, 0, 0, 0};
  ob.set<short>(L::kObject_type, type);
  ob.set_ptr(L::kObject_parent, nullptr);
  ob.set_ptr(L::kObject_data, nullptr);
  ob.set<int>(L::kObject_mode, 0);
  ob.set_floats(L::kObject_loc, zero3, 3);
  ob.set_floats(L::kObject_size, one3, 3);
  ob.set_floats(L::kObject_rot, zero3, 3);
  ob.set_floats(L::kObject_quat, quat, 4);
  ob.set_floats(L::kObject_obmat, kIdentity, 16);
  ob.set_floats(L::kObject_imat, kIdentity, 16);
  ob.set<short>(L::kObject_flag, 0);
  ob.set<char>(L::kObject_restrictflag, 0);
  ob.set<short>(L::kObject_shapenr, 0);
  return ob;
}

// [Host: ID properties]

Rec Host::make_idprop(char type, const std::string& name) {
  // The pointer, group and value parts lie at separate offsets, so all are reset here and the
  // callers fill in just the one their type uses.
  Rec prop = alloc(L::kIDPropertySize);
  clear_links(prop);
  prop.set<char>(L::kIDProperty_type, type);
  prop.set<char>(L::kIDProperty_subtype, 0);
  prop.set<short>(L::kIDProperty_flag, 0);
  std::memset(prop.p + L::kIDProperty_name, 0, L::kIDProperty_name_size);
  prop.set_text(L::kIDProperty_name, L::kIDProperty_name_size, name);
  prop.set_ptr(L::kIDProperty_data_pointer, nullptr);
  prop.clear_list(L::kIDProperty_data_group);
  prop.set<int>(L::kIDProperty_data_val, 0);
  prop.set<int>(L::kIDProperty_len, 0);
  prop.set<int>(L::kIDProperty_totallen, 0);
  return prop;
}

// Keeps the group's len equal to its number of children, counting from the 0 set by make_idprop.
// Linking a child with list_append alone would leave len behind.
void Host::append_to_group(const Rec& group, const Rec& child) {
  list_append(group, L::kIDProperty_data_group, child);
  group.set<int>(L::kIDProperty_len, group.get<int>(L::kIDProperty_len) + 1);
}

Rec Host::make_idprop_group(const std::string& name) { return make_idprop(L::kIDP_GROUP, name); }

Rec Host::add_idprop_int(const Rec& group, const std::string& name, int value) {
  Rec prop = make_idprop(L::kIDP_INT, name);
  prop.set<int>(L::kIDProperty_data_val, value);
  append_to_group(group, prop);
  return prop;
}

Rec Host::add_idprop_string(const Rec& group, const std::string& name, const std::string& text) {
  // A string property holds its text and terminator; len counts both.
  Rec prop = make_idprop(L::kIDP_STRING, name);
  // The text gets its own record of exact length: "abc" takes 4 bytes and gives len and totallen
  // 4, and an empty text takes 1.
  Rec chars = alloc(text.size() + 1);
  std::memcpy(chars.p, text.c_str(), text.size() + 1);
  prop.set_ptr(L::kIDProperty_data_pointer, chars);
  prop.set<int>(L::kIDProperty_len, static_cast<int>(text.size() + 1));
  prop.set<int>(L::kIDProperty_totallen, static_cast<int>(text.size() + 1));
  append_to_group(group, prop);
  return prop;
}

Rec Host::add_idprop_group(const Rec& group, const std::string& name) {
  Rec child = make_idprop_group(name);
  append_to_group(group, child);
  return child;
}

// Stores only the group's address, so children added to the group afterwards are seen through the
// ID too. A second call replaces the first group.
void Host::attach_properties(const Rec& id, const Rec& group) {
  id.set_ptr(L::kID_properties, group);
}

}  // namespace th
