#pragma once
// Plain-text golden files of whole screens: tests/data/golden/<name>.txt holds the chosen
// snapshots of a run, each under a "=== snapshot N ===" line. A missing file is written and
// the test fails; a difference writes <name>-ACTUAL.txt beside it and lists the differing
// lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"

namespace qa98::test {

std::string describeSnapshots(const HeadlessRun& run, const std::vector<int>& numbers);

::testing::AssertionResult screensMatchGolden(const std::string& name, const HeadlessRun& run,
                                              const std::vector<int>& numbers);

}  // namespace qa98::test
