// Writes the lookup tables as C++ sources: lut_sin.cpp, lut_cos.cpp,
// lut_acos.cpp and lut_square.cpp in the folder given as the argument.
//
// Run by hand when the rule changes (the build target tarnix_lut_tables
// does it for KestoLib/math); the output is committed, so that the module's
// builds, the Windows cross build among them, need no program of the build
// machine. The test suite checks the committed data against the same rule.
//
// It also prints how close the nearest unrounded value came to a rounding
// tie: a distance far above the math library's error means the data does
// not depend on which library made it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "KestoLib/math/lut_generator/lut_rule.h"

namespace {

struct table_desc {
  lut_function function;
  const char* name;          // the table's name in the module
  const char* function_enum;
  const char* description;  // the table's name in words
  const char* formula;      // f(x)
};

constexpr table_desc table_descs[] = {
    {lut_fn_sin, "lut_sin", "lut_fn_sin", "sine", "sin x"},
    {lut_fn_cos, "lut_cos", "lut_fn_cos", "cosine", "cos x"},
    {lut_fn_acos, "lut_acos", "lut_fn_acos", "arc cosine", "acos x"},
    {lut_fn_square, "lut_square", "lut_fn_square", "square", "x^2"},
};

constexpr int pairs_per_line = 5;

bool write_table(const std::string& folder, const table_desc& desc, double* r_min_tie_distance) {
  const std::string path = folder + "/" + desc.name + ".cpp";
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::fprintf(file,
               "// The %s table of KestoLib/math/lut.h: pairs (x, %s).\n"
               "// Written by KestoLib/math/lut_generator/lut_generate.cpp; do not edit.\n"
               "#include \"KestoLib/math/lut.h\"\n"
               "\n"
               "// clang-format off\n"
               "constinit const lut_table %s = {%s, {\n",
               desc.description, desc.formula, desc.name, desc.function_enum);
  for (int row = 0; row < lut_row_count; row++) {
    std::fprintf(file, "  {  // row %d\n", row);
    for (int column = 0; column < lut_column_count; column++) {
      const int k = row * lut_column_count + column + 1;
      double tie_distance = 1.0;
      const std::string x = lut_rule_decimal_text(lut_rule_x_e6(k));
      const std::string f = lut_rule_decimal_text(lut_rule_f_e6(desc.function, k, &tie_distance));
      if (tie_distance < *r_min_tie_distance) *r_min_tie_distance = tie_distance;
      if (column % pairs_per_line == 0) std::fprintf(file, "   ");
      std::fprintf(file, " {%sf, %sf},", x.c_str(), f.c_str());
      if (column % pairs_per_line == pairs_per_line - 1) std::fprintf(file, "\n");
    }
    std::fprintf(file, "  },\n");
  }
  std::fprintf(file, "}};\n// clang-format on\n");
  const bool ok = std::fclose(file) == 0;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  for (const table_desc& desc : table_descs) {
    double min_tie_distance = 1.0;
    if (!write_table(argv[1], desc, &min_tie_distance)) return 1;
    std::printf("%s: nearest rounding tie %.3g millionths away\n", desc.name, min_tie_distance);
  }
  return 0;
}
