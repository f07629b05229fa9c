#pragma once
// A bound machine working in a fresh current directory, with helpers to write data files
// there and to run a reader that is expected to stop the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/image_format.h"
#include "content/text_format.h"
#include "flow/machine_fixture.h"
#include "flow/program_exit.h"
#include "platform/pc98/trace_format.h"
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
    writeWholeFile(directory_.path() / name, bytes);
  }

  // Runs `reader`, which must end the program through a fatal stop; gives the stream the
  // message went to (1 or 2) and checks the message.
  int expectFatalStop(const std::function<void()>& reader, const std::string& message) {
    useKeys("x");
    trace_.lines.clear();
    try {
      reader();
      ADD_FAILURE() << "the reader returned";
      return 0;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(lastFatalMessage(), message);
    for (const int stream : {1, 2}) {
      const std::string line =
          "write " + std::to_string(stream) + " " + pc98::quoteTraceBytes(message);
      if (findLine(trace_.lines, line) >= 0) return stream;
    }
    ADD_FAILURE() << "the message is not in the trace";
    return 0;
  }

  bool traceHas(const std::string& prefix) const {
    for (const std::string& line : trace_.lines) {
      if (line.starts_with(prefix)) return true;
    }
    return false;
  }

  TemporaryDirectory directory_;
  CurrentDirectory current_{directory_.path()};
};

}  // namespace qa98::test
