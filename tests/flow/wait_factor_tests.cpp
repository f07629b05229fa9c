/*
 * Table-driven checks of parseWaitFactor, which reads the "/W" switch. Each case lists the
 * arguments after the program name and the factor expected from them. The test puts "QA.EXE" in
 * front of them and compares the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.h"

namespace {

struct WaitFactorCase {
  std::vector<std::string> arguments;  // after the program name
  std::int32_t expected;
};

// gtest finds this printer through argument-dependent lookup, so a failing case is named by its
// arguments, as in [ "/W3" ] -> 3.
void PrintTo(const WaitFactorCase& c, std::ostream* out) {
  *out << "[";
  for (const std::string& argument : c.arguments) *out << " \"" << argument << "\"";
  *out << " ] -> " << c.expected;
}

class WaitFactorSwitch : public testing::TestWithParam<WaitFactorCase> {};

TEST_P(WaitFactorSwitch, SetsWaitFactorFromFirstArgumentOnly) {
  std::vector<std::string> arguments = {"QA.EXE"};
  // Appended after the program name, as a real command line would have them.
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(qa98::parseWaitFactor(arguments), GetParam().expected);
}

// The letter may be either case ("/w0012"), a leading "/" is required, and spaces count towards
// the four characters allowed after the W ("/W    7"). "/W" followed by nothing or by non-digits
// gives 0, not the default of 1, because the conversion runs once the switch is found.
INSTANTIATE_TEST_SUITE_P(CommandLines, WaitFactorSwitch,
                         testing::Values(
                             // Left at 1: no argument, or one that is not the switch.
                             WaitFactorCase{{}, 1}, WaitFactorCase{{"/X5"}, 1},
                             WaitFactorCase{{"-W5"}, 1}, WaitFactorCase{{"W5"}, 1},
                             WaitFactorCase{{"/"}, 1}, WaitFactorCase{{""}, 1},
                             // Five characters after the W are too many.
                             WaitFactorCase{{"/W12345"}, 1}, WaitFactorCase{{"/W    7"}, 1},
                             // Converted like the C library's decimal conversion.
                             WaitFactorCase{{"/W3"}, 3}, WaitFactorCase{{"/w0012"}, 12},
                             WaitFactorCase{{"/W"}, 0}, WaitFactorCase{{"/Wabc"}, 0},
                             WaitFactorCase{{"/W0"}, 0}, WaitFactorCase{{"/W-5"}, -5},
                             WaitFactorCase{{"/W12x"}, 12}, WaitFactorCase{{"/W+7"}, 7},
                             WaitFactorCase{{"/W-999"}, -999}, WaitFactorCase{{"/W9999"}, 9999},
                             WaitFactorCase{{"/W \t42"}, 42}, WaitFactorCase{{"/W--5"}, 0},
                             // Only the first argument counts.
                             WaitFactorCase{{"/W5", "/W9"}, 5}, WaitFactorCase{{"x", "/W9"}, 1}));

}  // namespace
