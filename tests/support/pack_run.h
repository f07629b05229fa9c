#pragma once
// qa98pack as its users run it: the binary through the shell, with its exit status and what it
// printed.

#include <filesystem>
#include <string>

namespace qa98::test {

struct PackRun {
  int status;
  std::string output;  // standard output and standard error
};

// `arguments` as a shell would split them; quote paths with quotedPath.
PackRun runPackTool(const std::string& arguments);

// A path in single quotes for the shell.
std::string quotedPath(const std::filesystem::path& path);

}  // namespace qa98::test
