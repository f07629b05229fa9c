/*
 * Checks the include rules twice. Over the whole project tree, only violations listed in
 * kKnownExceptions may remain. Over a small tree built in a scratch folder, every reported line is
 * pinned. The small tree mixes allowed includes with one of each kind of failure: a name that
 * resolves nowhere, a layer including upward, a forbidden layer and a private header seen from
 * outside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "architecture/include_rules.h"
#include "support/test_support.h"

namespace qa98::test {
namespace {

// Includes that break the rules today and are being moved out; the list only ever shrinks.
const std::vector<std::string> kKnownExceptions = {};

// Indents each violation on its own line for the failure message.
std::string listed(const std::vector<IncludeViolation>& violations) {
  std::string text;
  for (const IncludeViolation& violation : violations) text += "  " + describe(violation) + "\n";
  return text;
}

TEST(Layers, EveryIncludeOfTheTreeFollowsTheAllowedDirections) {
  std::vector<IncludeViolation> open;
  for (const IncludeViolation& violation : findIncludeViolations(QA98_SOURCE_DIR)) {
    bool known = false;
    // Exceptions match the described text exactly, file, line and reason included, so an edit that
    // moves the include makes its exception stop matching.
    for (const std::string& exception : kKnownExceptions) known |= describe(violation) == exception;
    if (!known) open.push_back(violation);
  }
  EXPECT_TRUE(open.empty()) << listed(open);
}

// Makes parent folders first so any path of the small tree can be written in one call.
void writeSource(const std::filesystem::path& root, const std::string& path,
                 const std::string& text) {
  std::filesystem::create_directories((root / path).parent_path());
  writeWholeFile(root / path, text);
}

TEST(Layers, AForbiddenIncludeInASmallTreeIsNamedWithItsLine) {
  TemporaryDirectory tree;
  const auto& root = tree.path();
  writeSource(root, "src/common/text.h", "#pragma once\n");
  writeSource(root, "src/machine/services.h", "#pragma once\n");
  writeSource(root, "src/machine/machine.h", "#pragma once\n#include \"common/text.h\"\n");
  writeSource(root, "src/flow/private/state.h", "#pragma once\n");
  writeSource(root, "src/flow/walk.cpp",
              "#include \"flow/private/state.h\"\n#include \"machine/services.h\"\n"
              "#include \"machine/machine.h\"\n");
  writeSource(root, "src/common/text.cpp",
              "#include \"common/text.h\"\n#include \"flow/walk.h\"\n");
  // The program's layers in their order: content sits below the presentation.
  writeSource(root, "src/present/stage.h", "#pragma once\n#include \"program_base/exit.h\"\n");
  writeSource(root, "src/program_base/exit.h", "#pragma once\n");
  writeSource(root, "src/content/catalogue.cpp",
              "#include \"program_base/exit.h\"\n#include \"present/stage.h\"\n");
  // Tests may include the machine, but not another folder's private header.
  writeSource(root, "tests/walk_tests.cpp",
              "#include \"machine/machine.h\"\n#include \"flow/private/state.h\"\n");

  const std::vector<IncludeViolation> found = findIncludeViolations(root);
  std::vector<std::string> described;
  described.reserve(found.size());
  for (const IncludeViolation& violation : found) described.push_back(describe(violation));
  // Expected in path order, as the sorted walk yields them.
  EXPECT_EQ(described,
            (std::vector<std::string>{
                "src/common/text.cpp:2: includes \"flow/walk.h\": names no file of src/, tools/ or "
                "tests/",
                "src/content/catalogue.cpp:2: includes \"present/stage.h\": the program's "
                "content may not see the program's presentation",
                "src/flow/walk.cpp:3: includes \"machine/machine.h\": the program's flow may "
                "not see the machine",
                "tests/walk_tests.cpp:2: includes \"flow/private/state.h\": a private header of "
                "src/flow/ is seen only from inside that folder",
            }));
}

}  // namespace
}  // namespace qa98::test
