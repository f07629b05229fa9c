/*
 * Runs the qa98pack binary through the shell with stderr merged into stdout, and single-quotes
 * paths for such command lines.
 */
#include "support/pack_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace qa98::test {

PackRun runPackTool(const std::string& arguments) {
  const std::string command = std::string(QA98PACK_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  const int raw = pclose(pipe);
  // -1 when the shell did not exit normally.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

std::string quotedPath(const std::filesystem::path& path) {
  // An embedded quote becomes '\'', so it's gives 'it'\''s'.
  std::string quoted = "'";
  for (const char byte : path.string()) {
    if (byte == '\'') {
      quoted += "'\\''";
    } else {
      quoted += byte;
    }
  }
  return quoted + "'";
}

}  // namespace qa98::test
