// An installed qa98 finds its samples beside its executable, wherever the tree was put, and
// names them when it was started where there are no sets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/installed_samples.h"
#include "app/missing_data.h"
#include "content/content_messages.h"
#include "support/test_support.h"

namespace qa98::test {
namespace {

TEST(InstalledSamples, AreFoundBesideTheExecutableOnlyWhereTheyAre) {
  TemporaryDirectory prefix;
  const auto executable = prefix.path() / "bin" / "qa98";
  const auto samples = prefix.path() / "share" / "qa98" / "samples";
  std::filesystem::create_directories(executable.parent_path());
  writeWholeFile(executable, "");
  EXPECT_EQ(app::installedSamplesFor(executable), std::nullopt) << "a build directory";

  std::filesystem::create_directories(samples);
  EXPECT_EQ(app::installedSamplesFor(executable), std::nullopt) << "no image data file";
  writeWholeFile(samples / "qaimg.dat", "x");
  EXPECT_EQ(app::installedSamplesFor(executable), samples.lexically_normal());
}

TEST(InstalledSamples, TheNoteForAMissingSetNamesThemAndTheOptionThatOpensThem) {
  TemporaryDirectory empty;
  const std::filesystem::path installed = "/opt/qa98/share/qa98/samples";
  const std::string note = app::missingDataNote(kNoTextDataMessage, empty.path(), installed);
  EXPECT_NE(note.find("the sets that came with qa98 are in " + installed.string() +
                      ": --dir=" + installed.string()),
            std::string::npos)
      << note;
  EXPECT_EQ(app::missingDataNote(kNoTextDataMessage, empty.path(), std::nullopt).find("came with"),
            std::string::npos);
  EXPECT_EQ(app::missingDataNote("\n\aother", empty.path(), installed), "");
}

}  // namespace
}  // namespace qa98::test
