#pragma once
// The machine's trace kept in memory, each line without its virtual time, so that tests read
// what the program did in order.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "machine/trace_sink.h"

namespace qa98::test {

class TraceRecorder final : public pc98::TraceSink {
 public:
  void traceLine(std::string_view line) override {
    const std::size_t space = line.find(' ');
    lines.emplace_back(space == std::string_view::npos ? line : line.substr(space + 1));
  }
  // The lines that start with `prefix`.
  std::vector<std::string> linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
  }
  bool has(std::string_view prefix) const { return !linesStartingWith(prefix).empty(); }

  std::vector<std::string> lines;
};

// The index of the first line at or after `from` equal to `line`, or -1.
inline int findLine(const std::vector<std::string>& lines, std::string_view line,
                    std::size_t from = 0) {
  for (std::size_t index = from; index < lines.size(); ++index) {
    if (lines[index] == line) return static_cast<int>(index);
  }
  return -1;
}

// True when `expected` appear in `lines` in this order (not necessarily next to each other).
inline testing::AssertionResult appearInOrder(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& expected) {
  std::size_t from = 0;
  for (const std::string& line : expected) {
    const int found = findLine(lines, line, from);
    if (found < 0) {
      std::string all;
      for (const std::string& each : lines) all += "  " + each + "\n";
      return testing::AssertionFailure()
             << "\"" << line << "\" missing after line " << from << " of the trace:\n"
             << all;
    }
    from = static_cast<std::size_t>(found) + 1;
  }
  return testing::AssertionSuccess();
}

// The screen restore as the trace shows it.
inline const std::vector<std::string> kRestoreSequence = {"setDrawPage 0",
                                                          "clearScreen 0",
                                                          "setDrawPage 1",
                                                          "clearScreen 0",
                                                          "setVideoMode -1",
                                                          "showTextCursor 1",
                                                          R"(write 2 "\x1b[>1l\x1b[2J")"};

}  // namespace qa98::test
