#pragma once
// The allowed directions between the project's layers, and a reader that checks every quoted
// #include of a source tree against them. docs/architecture.md draws the same table.

#include <filesystem>
#include <string>
#include <vector>

namespace qa98::test {

struct IncludeViolation {
  std::string file;      // relative to the root, as "src/common/cp932.cpp"
  int line = 0;          // 1-based
  std::string included;  // as written between the quotes
  std::string reason;
};

// Every #include "..." of src/, tools/, tests/, fuzz/ and bench/ under `root` that breaks the
// rules. Includes are rooted at src/, tools/ or tests/; one that names no file of the tree is a
// violation too.
std::vector<IncludeViolation> findIncludeViolations(const std::filesystem::path& root);

// "src/flow/x.cpp:12: includes "machine/machine.h": the program reaches ..."
std::string describe(const IncludeViolation& violation);

}  // namespace qa98::test
