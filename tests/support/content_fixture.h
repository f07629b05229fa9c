#pragma once
// A bound machine on a fresh disk, with helpers to write data files there and to run a reader
// that is expected to stop the program.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/image_format.h"
#include "formats/text_format.h"
#include "machine/trace_format.h"
#include "program_base/program_exit.h"
#include "support/machine_fixture.h"
#include "support/test_support.h"

namespace qa98::test {

// "ＡＢ" and the rest of a small well-formed set.
inline std::vector<std::string> smallSetLines(const std::string& title = "\x82\x60\x82\x61") {
  return {title, "Q1", "", "", "", "/", "A1"};
}

inline std::string imageFileBytes(const CaptionTexts& captions = {"T", "Q", "A"}) {
  auto portraits = std::make_unique<PortraitSet>();
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    (*portraits)[pattern].fill(static_cast<std::uint8_t>(pattern % 16));
  }
  return encodeImageFile(captions, *portraits);
}

class ContentTest : public MachineTest {
 protected:
  void writeFile(const std::string& name, const std::string& bytes) {
    writeWholeFile(disk_.path() / name, bytes);
  }

  // Runs `reader`, which must end the program through a fatal stop carrying `message`; gives
  // the stream the message went to (1 or 2).
  int expectFatalStop(const std::function<void()>& reader, const std::string& message) {
    useKeys("x");
    trace_.lines.clear();
    try {
      reader();
      ADD_FAILURE() << "the reader returned";
      return 0;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
      EXPECT_EQ(exit.fatalMessage(), message);
    }
    for (const int stream : {1, 2}) {
      const std::string line =
          "write " + std::to_string(stream) + " " + pc98::quoteTraceBytes(message);
      if (findLine(trace_.lines, line) >= 0) return stream;
    }
    ADD_FAILURE() << "the message is not in the trace";
    return 0;
  }

  bool traceHas(const std::string& prefix) const { return trace_.has(prefix); }
};

}  // namespace qa98::test
