/*
 * Checks that runProgram, given only a program name, returns exit code 1.
 */
#include <gtest/gtest.h>

#include "flow/program.h"

namespace {

TEST(Skeleton, ProgramEndsWithExitCodeOne) {
  std::string arguments[] = {"qa98"};
  EXPECT_EQ(qa98::runProgram(arguments), 1);
}

}  // namespace
