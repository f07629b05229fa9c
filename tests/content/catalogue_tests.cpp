/*
 * Tests loadCatalogue against files written into the fixture's fresh current directory. It covers
 * how many text files the catalogue takes, their byte order, the page count and last menu row it
 * sets, and which fatal stop it makes for a missing or bad file. The checks read gCatalogue, gMenu
 * and gCaptions after the call. They also read the trace lines the machine records for file
 * searches and opens.
 */
#include "content/catalogue.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "content/content_messages.h"
#include "content/image_data.h"
#include "program_base/menu_state.h"
#include "support/content_fixture.h"

namespace qa98 {
namespace {

using CatalogueTest = test::ContentTest;

std::vector<std::string> catalogueNames() {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(gCatalogue.count));
  for (int index = 0; index < gCatalogue.count; ++index)
    names.emplace_back(gCatalogue.names[index]);
  return names;
}

// Each file's title carries its own name, so after sorting the test can check that every title
// still sits beside its file's name.
std::string titleFor(const std::string& name) {
  return "\x82\x60 " + name;
}

struct SizeCase {
  int files;
  int count;
  int pageCount;
  int lastMenuRow;
};

void PrintTo(const SizeCase& value, std::ostream* out) {
  *out << value.files << " files";
}

class CatalogueSize : public test::ContentTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(CatalogueSize, CountsPagesAndLastMenuRow) {
  const SizeCase& size = GetParam();
  for (int index = 0; index < size.files; ++index) {
    const std::string name = "qatxt." + std::to_string(index);
    writeFile(name, encodeTextFile(test::smallSetLines(titleFor(name))));
  }
  writeFile("qaimg.dat", test::imageFileBytes());
  // Setting the row to -1 first shows that loadCatalogue wrote the expected value itself.
  gMenu.lastMenuRow = -1;
  loadCatalogue();
  EXPECT_EQ(gCatalogue.count, size.count);
  EXPECT_EQ(gCatalogue.pageCount, size.pageCount);
  EXPECT_EQ(gMenu.lastMenuRow, size.lastMenuRow);
  const std::vector<std::string> names = catalogueNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (int index = 0; index < gCatalogue.count; ++index) {
    EXPECT_EQ(std::string(gCatalogue.titles[index]), titleFor(gCatalogue.names[index]));
  }
  EXPECT_STREQ(gCaptions.text[0], "T");

  // The names are the first ones the search gave, and the search stops at 150.
  std::vector<std::string> searched;
  // In a line such as findNextFile ... -> 0 "qatxt.3", the name starts 7 bytes after the match of
  // ' -> 0 "'. The length size - quote - 8 drops the closing quote.
  for (const std::string& line : trace_.lines) {
    const bool found = line.starts_with("findFirstFile ") || line.starts_with("findNextFile ");
    const auto quote = line.find(" -> 0 \"");
    if (found && quote != std::string::npos) {
      searched.push_back(line.substr(quote + 7, line.size() - quote - 8));
    }
  }
  std::sort(searched.begin(), searched.end());
  // The sorted search results equal the catalogue. So with 151 files, the name left out is one the
  // search never returned, because it stopped at 150.
  EXPECT_EQ(searched, names);
}

// Each row gives files, expected count, page count and last menu row. The page count steps up at
// 24 and 47 files, which fits 23 entries a page: 150 files give 7 pages. The last menu row is
// files + 2, capped at 25.
INSTANTIATE_TEST_SUITE_P(Sizes, CatalogueSize,
                         testing::Values(SizeCase{1, 1, 1, 3}, SizeCase{22, 22, 1, 24},
                                         SizeCase{23, 23, 1, 25}, SizeCase{24, 24, 2, 25},
                                         SizeCase{46, 46, 2, 25}, SizeCase{47, 47, 3, 25},
                                         SizeCase{150, 150, 7, 25}, SizeCase{151, 150, 7, 25}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                           return std::to_string(info.param.files) + "Files";
                         });

// Byte order puts "QATXT.10" before "QATXT.2" and digits before letters. The directory and
// "qatxt.long", whose four-letter extension is not an 8.3 name, never reach the catalogue.
TEST_F(CatalogueTest, SortsNamesAsBytesAndSkipsWhatTheSearchCannotGive) {
  for (const char* name : {"QATXT.A", "QATXT.9", "QATXT.2", "QATXT.10", "QATXT", "QATXT.1"}) {
    writeFile(name, encodeTextFile(test::smallSetLines()));
  }
  std::filesystem::create_directory(disk_.path() / "qatxt.dir");
  writeFile("qatxt.long", encodeTextFile(test::smallSetLines()));
  writeFile("qaimg.dat", test::imageFileBytes());
  loadCatalogue();
  EXPECT_EQ(catalogueNames(), (std::vector<std::string>{"QATXT", "QATXT.1", "QATXT.10", "QATXT.2",
                                                        "QATXT.9", "QATXT.A"}));
}

// The fatal message goes to stream 2.
TEST_F(CatalogueTest, NoTextFileStops) {
  writeFile("qaimg.dat", test::imageFileBytes());
  EXPECT_EQ(expectFatalStop(loadCatalogue, kNoTextDataMessage), 2);
}

// qatxt.2 has an empty first line and sorts before qatxt.3, so its name goes into the message, and
// neither qatxt.3 nor the image file is opened.
TEST_F(CatalogueTest, FirstBadFileInSortedOrderStopsBeforeTheImageIsOpened) {
  writeFile("qatxt.1", encodeTextFile(test::smallSetLines()));
  writeFile("qatxt.3", encodeTextFile({"A title in ASCII"}));
  writeFile("qatxt.2", encodeTextFile({"", "empty title line"}));
  writeFile("qaimg.dat", test::imageFileBytes());
  std::string message = kBadTextDataMessage;
  message.replace(message.find("%s"), 2, "qatxt.2");
  EXPECT_EQ(expectFatalStop(loadCatalogue, message), 1);
  EXPECT_FALSE(traceHas("openFile \"qaimg.dat\""));
  EXPECT_FALSE(traceHas("openFile \"qatxt.3\""));
}

// The title pass succeeds; the stop comes from the missing qaimg.dat, reported on stream 2.
TEST_F(CatalogueTest, MissingImageFileStopsAfterTheTitles) {
  writeFile("qatxt.1", encodeTextFile(test::smallSetLines()));
  std::string message = kCannotOpenMessage;
  message.replace(message.find("%s"), 2, "qaimg.dat");
  EXPECT_EQ(expectFatalStop(loadCatalogue, message), 2);
}

}  // namespace
}  // namespace qa98
