// Any command line (arguments parted by NUL bytes): the host options are parsed or refused
// with one line, never a crash; what is accepted lies within the documented ranges, and the
// program's own arguments are the others, in order, after the program's name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/options.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "options invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"qa98"};
  std::string current;
  for (std::size_t index = 0; index < size; ++index) {
    if (data[index] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[index]));
    }
  }
  arguments.push_back(current);
  std::vector<const char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  const qa98::host::CommandLine line =
      qa98::host::splitCommandLine(static_cast<int>(arguments.size()), argv.data());
  if (!line.error.empty()) {
    check(line.error.find('\n') == std::string::npos, "an error of more than one line");
    return 0;
  }
  const qa98::host::HostOptions& options = line.options;
  check(options.scale >= 0 && options.scale <= qa98::host::kMaxScale, "scale");
  check(options.volumePercent >= 0 && options.volumePercent <= 100, "volume");
  if (options.speed) {
    check(std::isfinite(*options.speed) && *options.speed >= qa98::host::kMinSpeed &&
              *options.speed <= qa98::host::kMaxSpeed,
          "speed");
  }
  std::vector<std::string> expected{"qa98"};
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    if (arguments[index].rfind("--", 0) != 0) expected.push_back(arguments[index]);
  }
  check(line.programArguments == expected, "the program's arguments");
  return 0;
}
