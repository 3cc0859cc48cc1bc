// Reads the export table of a built library file (ELF shared object or PE
// DLL) without loading it: the names a loader would find by name.
#pragma once

#include <string>
#include <vector>

struct LibraryFileTable {
  bool ok = false;
  std::string error;
  std::string format;                   // "ELF64" or "PE32+"
  std::vector<std::string> exports;     // exported function names, in file order
  std::vector<std::string> imports;     // PE: imported DLL names; ELF: needed libraries
};

LibraryFileTable read_library_file_table(const std::string& path);
