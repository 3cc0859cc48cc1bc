// The objects, settings, views and contexts of a fuzz file, and the whole
// file in the order the input is read.
#include "tests/fuzz/fuzz_file.h"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_curve.h"
#include "tests/fuzz/fuzz_mesh.h"
#include "tests/host/idprop_builder.h"

namespace fuzz {

namespace L = th::layout;
using th::Co;

namespace {

// ---- Objects -------------------------------------------------------------

std::array<float, 16> random_matrix(FuzzedDataProvider& in, Stream& rnd) {
  std::array<float, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The matrix is stored as four rows of four, with the translation in elements 12 to 14. Kinds 8
  // and 9 both reach the default, so an arbitrary linear part comes up twice as often as any other
  // kind. An exhausted input yields 0 here and false below: the plain identity.
  const int kind = in.ConsumeIntegralInRange(0, 9);
  auto rotate = [&](float s) {
    // An orthonormal frame from two random directions, scaled.
    const double a = rnd.unit() * 6.283185307179586, b = rnd.unit() * 3.141592653589793,
                 c = rnd.unit() * 6.283185307179586;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    // The rows are unit length and perpendicular for any three angles. With s = 2 each row has
    // length 2 and the determinant is 8. Only the 3x3 part is written, so the last column and the
    // translation keep their identity values.
    const double r[3][3] = {{ca * cc - sa * cb * sc, sa * cc + ca * cb * sc, sb * sc},
                            {-ca * sc - sa * cb * cc, -sa * sc + ca * cb * cc, sb * cc},
                            {sa * sb, -ca * sb, cb}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] = float(r[i][j] * s);
    }
  };
  switch (kind) {
    case 0:
      break;
    case 1:
      rotate(1.0f);
      break;
    case 2:
      // The uniform scale runs from 0.125 to 8 in steps of one eighth.
      rotate(float(in.ConsumeIntegralInRange(1, 64)) / 8.0f);
      break;
    case 3:  // mirrored
      rotate(1.0f);
      for (int j = 0; j < 3; ++j) m[std::size_t(4 * rnd.below(3) + j)] *= -1.0f;
      break;
    case 4:  // one axis zero: singular
      rotate(1.0f);
      for (int j = 0; j < 3; ++j) m[std::size_t(4 * rnd.below(3) + j)] = 0.0f;
      break;
    case 5:  // all zero
      // Element 15 stays 1, so the matrix sends every point to its translation, which may still be
      // set below.
      for (int i = 0; i < 12; ++i) m[std::size_t(i)] = 0.0f;
      break;
    case 6: {  // nearly flat, or very unequal axes
      rotate(1.0f);
      static constexpr float f[] = {1e-8f, 1e-6f, 1e-5f, 1e3f, 1e5f};
      const float s = f[in.ConsumeIntegralInRange(0, 4)];
      // The row is picked once before the loop, so its three components shrink or grow together
      // and its direction is kept.
      const int i = rnd.below(3);
      for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] *= s;
      break;
    }
    case 7:  // rank one
      // The rows are (0.5, 1, 1.5), (1, 2, 3) and (1.5, 3, 4.5), multiples of one another: the
      // determinant is zero although no entry is.
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] = float(i + 1) * float(j + 1) * 0.5f;
      }
      break;
    default:  // any bounded linear part
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] = rnd.sym() * 4.0f;
      }
      break;
  }
  // Decided after the kind, so degenerate linear parts get translations too, each component within
  // 50 units of zero.
  if (in.ConsumeBool()) {
    for (int j = 0; j < 3; ++j) m[std::size_t(12 + j)] = rnd.sym() * 50.0f;
  }
  return m;
}

// ---- Settings ------------------------------------------------------------------------------

// A stored int setting: missing (-1), zero, negative, small, large. Values
// whose cost the arc's segment cap bounds (a million and more) are left to
// the arc tests: every input holding one would take a second.
int setting_value(FuzzedDataProvider& in) {
  // Four of the ten choices reach the default, the small counts from 1 to 24. INT_MIN has its own
  // case because negating it overflows an int, which a random negative from the range above would
  // not show.
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return -1;
    case 1:
      return 0;
    case 2:
      return in.ConsumeIntegralInRange(-100000, -2);
    case 3:
      return in.ConsumeIntegralInRange(60, 400);
    case 4:
      return in.ConsumeIntegralInRange(401, 2000);
    case 5:
      return INT_MIN;
    default:
      return in.ConsumeIntegralInRange(1, 24);
  }
}

// Two of six choices store a real int. The string, float and group cases use the same key with
// another property type, so a lookup by name alone finds something that is not an int.
void add_setting(FuzzedDataProvider& in, const th::Rec& group, const std::string& key) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      break;  // missing
    case 1:
      th::idp_add_string(group, key, "12");
      break;
    case 2:
      th::idp_add_float(group, key, 7.5f);
      break;
    case 3:
      th::idp_add_group(group, key);
      break;
    default:
      th::idp_add_int(group, key, setting_value(in));
      break;
  }
}

void add_settings(FuzzedDataProvider& in, FuzzFile& f) {
  const int kind = in.ConsumeIntegralInRange(0, 5);
  if (kind == 0) return;  // no properties at all
  // The root is remembered in the file and also attached to the scene, through which the
  // destructor later finds the tree to free.
  f.settings_root = th::idp_new_group("");
  th::Host::attach_properties(f.scene, f.settings_root);
  if (in.ConsumeBool()) th::idp_add_int(f.settings_root, "other", 3);
  switch (kind) {
    case 1:
      break;  // a group without the settings
    // The right name on the wrong type: an int here, a string in the next case, neither of which
    // can hold the child settings.
    case 2:
      th::idp_add_int(f.settings_root, "ppTarnixS", 5);
      break;
    case 3:
      th::idp_add_string(f.settings_root, "ppTarnixS", "ppTarnixS");
      break;
    default: {
      // Each of the two settings draws its own state, so one can be missing or mistyped while the
      // other is a valid int.
      th::Rec group = th::idp_add_group(f.settings_root, "ppTarnixS");
      add_setting(in, group, "ip每节曲段数");
      add_setting(in, group, "ip乚隔数");
      break;
    }
  }
}

// ---- Views and contexts ------------------------------------------------------------------------

std::vector<float> random_persmat(FuzzedDataProvider& in, Stream& rnd) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return th::ortho_persmat(0.0625f, 0.0625f, 0.0625f, 0, 0, 0);
    case 1: {
      // A perspective: w grows with depth, points behind the eye get w <= 0.
      std::vector<float> m = th::ortho_persmat(0.5f, 0.5f, 0.1f, 0, 0, 0);
      // Elements 3, 7, 11 and 15 make up w. At x = y = 0 with element 15 at 2, w is 2 - 0.3z and
      // reaches zero near z = 6.67; the x and y terms tilt that plane.
      m[3] = rnd.sym() * 0.2f;
      m[7] = rnd.sym() * 0.2f;
      m[11] = -0.3f;
      m[15] = 2.0f + rnd.sym();
      return m;
    }
    case 2:
      // Every point gets w = 0, so a perspective divide has no valid result.
      return std::vector<float>(16, 0.0f);
    default: {
      std::vector<float> m(16);
      for (float& x : m) x = rnd.sym();
      return m;
    }
  }
}

void add_views(FuzzedDataProvider& in, Stream& rnd, FuzzFile& f) {
  th::View3DFileDesc desc;
  static constexpr short sizes[] = {0, 1, 200, 513};
  // Width and height are drawn separately, so a region can be empty in one direction only, such as
  // 0 by 513.
  desc.sizex = sizes[in.ConsumeIntegralInRange(0, 3)];
  desc.sizey = sizes[in.ConsumeIntegralInRange(0, 3)];
  const std::vector<float> persmat = random_persmat(in, rnd);
  desc.view = th::view3d_desc(persmat, char(in.ConsumeIntegralInRange(0, 1)));
  // The range goes below zero and past the largest region size, 513, so the cursor can lie outside
  // the view. Braces evaluate left to right, which fixes the order in which x and y are read.
  desc.event = {short(0), short(0), in.ConsumeIntegralInRange(-50, 600), in.ConsumeIntegralInRange(-50, 600)};
  f.view = f.views.view3d_file(desc);
  // One value in eight names a view layer the scene does not have; build_file adds only "View
  // Layer".
  const bool known_layer = in.ConsumeIntegralInRange(0, 7) != 0;
  if (!known_layer) f.view.window.set_text(L::kwmWindow_view_layer_name, L::kwmWindow_view_layer_name_size, "Other");
  if (in.ConsumeBool()) {
    th::Rec tree = f.views.node_tree("Tree", in.ConsumeBool() ? "kesto_nodes" : "ShaderNodeTree");
    // The first value stays below 100 and the second is at least 100, so this extent is never
    // empty. The mask, in contrast, has zero width in one draw of three.
    const th::RectF cur{rnd.sym() * 100.0f, 100.0f + rnd.unit() * 100.0f, rnd.sym() * 50.0f, 50.0f};
    const th::RectI mask{0, rnd.below(3) == 0 ? 0 : 200, 0, 100};
    f.node_region = f.views.add_node_editor(f.view.screen, {{L::kSPACE_NODE, "kesto_nodes", tree}},
                                            in.ConsumeBool(), cur, mask);
  }
  ContextRec& full = f.contexts[0];
  full.window = f.view.window;
  full.screen = f.view.screen;
  full.has_view3d = true;
  full.ctx = f.host.make_context(
      {.window = f.view.window, .screen = f.view.screen, .area = f.view.area, .region = f.view.region,
       .main = f.main, .scene = f.scene});

  ContextRec& bare = f.contexts[1];
  bare.window = f.host.make_window("View Layer");
  f.host.set_event(bare.window, {0, 0, 10, 10});
  bare.screen = f.host.make_screen("Empty");
  if (in.ConsumeBool()) f.host.add_area(bare.screen, L::kSPACE_PROPERTIES);
  bare.ctx = f.host.make_context({.window = bare.window, .screen = bare.screen, .main = f.main, .scene = f.scene});

  // Window and screen stay empty Recs, and the context gets only main and scene.
  ContextRec& none = f.contexts[2];
  none.ctx = f.host.make_context({.main = f.main, .scene = f.scene});
}

}  // namespace

// The blocks belong to exact_blocks, so a returned Rec is valid as long as the file lives. Growth
// of that vector moves the owning pointers, not the blocks. A count of zero allocates nothing and
// gives an empty Rec.
th::Rec FuzzFile::exact_array(std::size_t count, std::size_t elem_size) {
  if (count == 0) return th::Rec{};
  exact_blocks.push_back(std::make_unique<std::byte[]>(count * elem_size));
  return th::Rec{exact_blocks.back().get(), count * elem_size};
}

FuzzFile::~FuzzFile() {
  if (scene) {
    // The pointer is read from the scene again instead of using settings_root, which is only the
    // tree from build time. The host is a member and is destroyed after this body, so the scene is
    // still readable.
    void* props = scene.get_ptr(L::kID_properties);
    if (props != nullptr) th::host_free_property(th::idp_rec(props));
  }
}

double world_extent(const FuzzFile& f, const float obmat[16]) {
  std::vector<std::pair<th::Rec, std::pair<std::size_t, int>>> arrays;  // data, stride, count
  if (f.mesh.mvert) arrays.push_back({f.mesh.mvert, {L::kMVertSize, f.mesh.totvert}});
  // A key block is walked by its own element count, which may differ from the mesh's vertex count.
  for (std::size_t b = 0; b < f.mesh.key_data.size(); ++b) {
    if (f.mesh.key_data[b]) arrays.push_back({f.mesh.key_data[b], {12, f.key_totelem[b]}});
  }
  const float* m = obmat;
  double extent = 0.0;
  for (const auto& [data, layout] : arrays) {
    for (int i = 0; i < layout.second; ++i) {
      const std::vector<float> p = data.get_floats(std::size_t(i) * layout.first + L::kMVert_co, 3);
      for (std::size_t c = 0; c < 3; ++c) {
        // The point is a row vector times the matrix: with an identity linear part and m[12] = 5,
        // a vertex at x = 1 lands at 6.
        const double w = double(p[0]) * m[c] + double(p[1]) * m[4 + c] + double(p[2]) * m[8 + c] + m[12 + c];
        // A NaN leaves the extent NaN: no range holds it.
        if (!(std::fabs(w) <= extent)) extent = std::fabs(w);
      }
    }
  }
  return extent;
}

// The order of reads is the input format: moving or adding one changes what saved inputs mean. It
// also follows dependencies, since objects need the mesh and its shapenr, and settings and
// contexts need the scene.
void build_file(FuzzedDataProvider& in, FuzzFile& f) {
  Stream rnd(in.ConsumeIntegral<std::uint32_t>());
  const short shapenr = build_mesh(in, rnd, f);

  f.main = f.host.make_main();
  f.scene = f.host.add_scene(f.main, "Scene");
  f.layer = f.host.add_view_layer(f.scene, "View Layer");
  f.object_count = in.ConsumeBool() ? 2 : 1;
  for (int k = 0; k < f.object_count; ++k) {
    th::Rec& ob = f.objects[k];
    // Both objects refer to the same mesh records, so an edit through one shows in the other.
    // Without data they get an empty Rec but keep the shapenr.
    ob = f.has_data ? th::make_mesh_object(f.host, k == 0 ? "Fuzz" : "Child", f.mesh, shapenr)
                    : th::make_mesh_object(f.host, k == 0 ? "Fuzz" : "Child", th::Rec{}, shapenr);
    th::set_obmat(ob, random_matrix(in, rnd));
    ob.set<int>(L::kID_us, 1);  // the scene's base uses it
    // objects[0] was filled in the previous pass, so the parent exists by now.
    if (k == 1) ob.set_ptr(L::kObject_parent, f.objects[0]);
    f.bases.push_back(f.host.add_layer_base(f.layer, ob, in.ConsumeBool() ? L::kBASE_SELECTED : short(0)));
  }
  f.legacy_base = f.host.add_legacy_base(f.scene, f.objects[0]);
  add_settings(in, f);
  add_views(in, rnd, f);
  build_curve(in, rnd, f);
}

}  // namespace fuzz
