// An installed qa98 finds its samples beside its executable, wherever the tree was put, shows
// them when started where there are no sets, and names them when a directory lacks a data file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

// Without --dir, an installed qa98 started where the reader finds nothing of its own (the home
// directory, for a start from the desktop's menu) shows the samples it came with; a directory
// with any data file stays the disk, so that a missing one is reported as before.
struct DefaultDiskCase {
  const char* name;
  std::vector<std::string> files;  // in the current directory
  bool installed;
  bool showsSamples;
};

std::ostream& operator<<(std::ostream& out, const DefaultDiskCase& tested) {
  return out << tested.name;
}

class DefaultDisk : public testing::TestWithParam<DefaultDiskCase> {};

TEST_P(DefaultDisk, IsTheSamplesOnlyForAnInstalledQa98WhereNoDataFileIs) {
  const DefaultDiskCase& tested = GetParam();
  TemporaryDirectory current;
  for (const std::string& file : tested.files) writeWholeFile(current.path() / file, "x");
  const std::filesystem::path samples = "/opt/qa98/share/qa98/samples";
  const auto installed =
      tested.installed ? std::optional<std::filesystem::path>(samples) : std::nullopt;
  EXPECT_EQ(app::diskWithoutDirOption(current.path(), installed),
            tested.showsSamples ? samples : current.path());
}

INSTANTIATE_TEST_SUITE_P(
    InstalledSamples, DefaultDisk,
    testing::Values(DefaultDiskCase{"EmptyHome", {}, true, true},
                    DefaultDiskCase{
                        "OtherFilesOnly", {"notes.txt", "qatxt.1.qa", "qaimg.dat.bak"}, true, true},
                    DefaultDiskCase{"BuildTree", {}, false, false},
                    DefaultDiskCase{"TextDataFile", {"QATXT.7"}, true, false},
                    DefaultDiskCase{"ImageDataFileAlone", {"qaimg.dat"}, true, false}),
    [](const testing::TestParamInfo<DefaultDiskCase>& info) { return info.param.name; });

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
