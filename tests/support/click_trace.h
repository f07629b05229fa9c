#pragma once
// The trace lines of one typewriter click, written out literally so that a test catches any
// change to the sound: the buzzer switched on 32 times with a 96-count wait after each, then
// off 32 times with a 98-count wait.

#include <string>
#include <vector>

namespace qa98::test {

inline void appendClick(std::vector<std::string>& lines) {
  for (int edge = 0; edge < 32; ++edge) {
    lines.push_back("writePort 0x37 0x06");
    lines.push_back("wait 96");
  }
  for (int edge = 0; edge < 32; ++edge) {
    lines.push_back("writePort 0x37 0x07");
    lines.push_back("wait 98");
  }
}

}  // namespace qa98::test
