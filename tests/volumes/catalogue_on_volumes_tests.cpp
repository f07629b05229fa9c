// The reader's file search, sort and 150 limit on a disk image equal those on the same files in
// a directory: one table of cases, each run on both.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/catalogue.h"
#include "flow/program_state.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "support/content_fixture.h"
#include "support/disk_fixtures.h"
#include "volumes/directory_volume.h"
#include "volumes/disk_contents.h"
#include "volumes/folder_volume.h"

namespace qa98::test {
namespace {

namespace fs = std::filesystem;

// One row of the table, each written into a fresh directory: every text file gets readable text
// built from its own name, and every other file gets the single byte "x".
struct SearchCase {
  const char* name;
  std::vector<std::string> textFiles;
  std::vector<std::string> otherFiles;  // not qatxt.*: never listed
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const SearchCase& search) {
  return out << search.name;
}

// Names from "QATXT.0" up to "QATXT.<count-1>": numbered(151) gives 151 names, one more than the
// catalogue keeps.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) names.push_back("QATXT." + std::to_string(index));
  return names;
}

// What the machine's search gives for qatxt.*, in its order.
std::vector<std::string> searchOrder(pc98::Machine& machine) {
  std::vector<std::string> names;
  FindRecord record{};
  // The loop runs while the find call returns 0, so the first nonzero result ends the list and a
  // volume with no match gives an empty vector.
  for (int result = machine.findFirstFile("qatxt.*", 0, record); result == 0;
       result = machine.findNextFile(record)) {
    names.emplace_back(reinterpret_cast<const char*>(record.bytes + kFindNameOffset));
  }
  return names;
}

struct Catalogued {
  std::vector<std::string> names;
  std::vector<std::string> expected;  // the first 150 the search gives, sorted
};

// The machine and its binding exist only for this call, and program state is reset before the
// search and the load, so each volume starts from nothing.
Catalogued catalogueOn(std::unique_ptr<pc98::Volume> volume) {
  pc98::Machine machine(std::move(volume));
  MachineBinding binding(machine);
  resetProgramState();
  std::vector<std::string> found = searchOrder(machine);
  // The cut comes before the sort: the limit keeps the first files the search returns, not the
  // first ones in sorted order.
  found.resize(std::min<std::size_t>(found.size(), kMaxTextDataFiles));
  // std::string compares bytes, so "QATXT" < "QATXT.1" < "QATXT.10" < "QATXT.2" < "QATXT.9" <
  // "QATXT.A", because '.' < '1' < '2' < '9' < 'A'.
  std::sort(found.begin(), found.end());
  loadCatalogue();
  Catalogued result{{}, found};
  // loadCatalogue fills the global gCatalogue, which is copied out here before the machine goes
  // out of scope.
  for (int index = 0; index < gCatalogue.count; ++index) {
    result.names.emplace_back(gCatalogue.names[index]);
  }
  return result;
}

class CatalogueOnVolumes : public testing::TestWithParam<SearchCase> {};

TEST_P(CatalogueOnVolumes, IsTheSameOnAnImageAsOnTheDirectory) {
  if (!haveDiskTools()) GTEST_SKIP() << "mtools is not installed";
  const SearchCase& search = GetParam();
  TemporaryDirectory directory;
  for (const std::string& name : search.textFiles) {
    writeWholeFile(directory.path() / name, encodeTextFile(smallSetLines("\x82\x60 " + name)));
  }
  for (const std::string& name : search.otherFiles) writeWholeFile(directory.path() / name, "x");
  writeWholeFile(directory.path() / "qaimg.dat", imageFileBytes());

  const Catalogued onDirectory =
      catalogueOn(std::make_unique<volumes::DirectoryVolume>(directory.path()));
  // The same directory is turned into a floppy image with its files in the root, and that image is
  // read back from memory as disk 0.
  const volumes::DiskContents contents = volumes::readDiskContents(
      volumes::memorySource(mtoolsFloppy(directory.path(), "")), "set.hdm", 0);
  const Catalogued onImage =
      catalogueOn(std::make_unique<volumes::FolderVolume>(contents.files, volumes::FolderPath{}));

  // Each run is checked against its own volume's search, because the two volumes may return files
  // in different orders.
  EXPECT_EQ(onDirectory.names, onDirectory.expected);
  EXPECT_EQ(onImage.names, onImage.expected);
  // At or under the limit every file is listed, so the two sorted lists must match exactly. Over
  // it, the files that are dropped depend on each volume's search order, so only the counts are
  // compared: with 151 files, both lists hold 150.
  if (search.textFiles.size() <= kMaxTextDataFiles) {
    EXPECT_EQ(onImage.names, onDirectory.names);
  } else {
    EXPECT_EQ(onImage.names.size(), onDirectory.names.size());
  }
}

// Each case's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueOnVolumes,
    testing::Values(SearchCase{"SortedAsBytes",
                               {"QATXT.A", "QATXT.9", "QATXT.2", "QATXT.10", "QATXT.1", "QATXT"},
                               {"OTHER.1", "QATXTQ.1"}},
                    SearchCase{"OneFile", {"QATXT.1"}, {}},
                    SearchCase{"AHundredAndFifty", numbered(150), {}},
                    SearchCase{"AHundredAndFiftyOneListAHundredAndFifty", numbered(151), {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qa98::test
