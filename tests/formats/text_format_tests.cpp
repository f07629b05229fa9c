/*
 * Checks the text data format. decodeTextFile splits a scrambled file into at most 150 lines,
 * decodeTitle reads only the title line, LineSplitter fills a LineTable, and encodeTextFile writes
 * CR LF lines. storedBytes builds stored input by encoding each byte with kTextKey, or through
 * encodeTextFile for whole lines. The cases pin which first bytes make a title, and how CRs, lone
 * LFs and NULs are handled. They also pin the 69-byte line cut and the 79-byte title cut, neither
 * of which splits a double-byte character, and the run limits the readers apply before a line
 * feed.
 */
#include "formats/text_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/data_keys.h"

namespace qa98 {
namespace {

std::vector<std::uint8_t> storedBytes(const std::string& decoded) {
  std::vector<std::uint8_t> stored;
  for (const char byte : decoded) {
    stored.push_back(encodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  }
  return stored;
}

// Goes through the encoder, so the CR LF line ends and the scrambling are those the program's
// files have.
std::vector<std::uint8_t> storedBytes(const std::vector<std::string>& lines) {
  const std::string encoded = encodeTextFile(lines);
  return {encoded.begin(), encoded.end()};
}

// A title of three columns filled up to 24, 39 and 10 bytes.
std::string threeColumnTitle() {
  // 6 + 18 = 24, 4 + 35 = 39 and 4 + 6 = 10 bytes, 73 in all.
  return "\x82\x70\x81\x95\x82\x60" + std::string(18, ' ') + "DEMO" + std::string(35, ' ') +
         "NO.1" + std::string(6, ' ');
}

TEST(TextFormat, AStrayCarriageReturnAndTrailingBytesGiveFiveLinesAndTheSameTitle) {
  const std::string decoded =
      threeColumnTitle() + "\r\n" + "A1\r\n" + "/\r\n" + "\r\n" + "A\r2\n" + "XY";
  const auto lines = decodeTextFile(storedBytes(decoded));
  ASSERT_TRUE(lines.has_value());
  // The title reader keeps all 73 bytes; the line table's slot keeps line 0 cut to 69, which
  // the document never shows.
  EXPECT_EQ(decodeTitle(storedBytes(decoded)), threeColumnTitle());
  EXPECT_EQ(*lines,
            (std::vector<std::string>{threeColumnTitle().substr(0, 69), "A1", "/", "", "A2"}));
}

TEST(TextFormat, RefusesWhatHasNoTitleLine) {
  const struct {
    const char* name;
    std::string decoded;
  } cases[] = {
      {"empty", ""},
      {"ASCII first", "A\r\n"},
      {"0x80 first", "\x80\x41\r\n"},
      {"line end first", "\r\n\x82\x60\r\n"},
      {"no LF at all", "\x82\x60\x82\x61\r"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A file only has a title if its first byte can start one and a line feed ends that line; both
    // readers refuse the same cases.
    EXPECT_FALSE(decodeTextFile(storedBytes(testCase.decoded)).has_value());
    EXPECT_FALSE(decodeTitle(storedBytes(testCase.decoded)).has_value());
  }
}

TEST(TextFormat, AcceptsLowestLeadByteAndHalfWidthKatakana) {
  // Neither the lowest accepted lead byte nor a single half-width byte is refused as a first byte.
  for (const std::string first : {"\x81\x40", "\xB1"}) {
    const auto lines = decodeTextFile(storedBytes(first + "\r\n"));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, std::vector<std::string>{first});
  }
}

TEST(TextFormat, TitleReaderDropsTheByteBeforeTheLineFeedWhateverItIs) {
  // LF without CR: the title loses its last real byte, the whole-file reader keeps it.
  const auto stored = storedBytes(std::string("\x82\x60XY\nA\r\n"));
  EXPECT_EQ(decodeTitle(stored), std::string("\x82\x60X"));
  EXPECT_EQ(decodeTextFile(stored)->at(0), std::string("\x82\x60XY"));
}

TEST(TextFormat, LongLinesAreCutWithoutHalfACharacter) {
  const std::string title = "\x82\x60\r\n";
  const struct {
    const char* name;
    std::string line;
    std::string kept;
  } cases[] = {
      {"69 bytes kept whole", std::string(69, 'a'), std::string(69, 'a')},
      {"70 single bytes", std::string(70, 'a'), std::string(69, 'a')},
      // 68 bytes, then a character in bytes 69 and 70: it goes whole.
      {"character across the border", std::string(68, 'a') + "\x82\x60", std::string(68, 'a')},
      {"characters up to the border", std::string(67, 'a') + "\x82\x60\x82\x61",
       std::string(67, 'a') + "\x82\x60"},
      {"CRs are not counted", std::string(69, 'a') + "\r\r", std::string(69, 'a')},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto lines = decodeTextFile(storedBytes(title + testCase.line + "\r\n"));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[1], testCase.kept);
  }
}

TEST(TextFormat, TitleIsCutTo79BytesWithoutHalfACharacter) {
  // 2 + 77 = 79 bytes; the "cc" after them is cut off.
  const std::string full = "\x82\x60" + std::string(77, 'b');  // 79 bytes
  EXPECT_EQ(decodeTitle(storedBytes(full + "\r\n")), full);
  EXPECT_EQ(decodeTitle(storedBytes(full + "cc\r\n")), full);
  // A double-byte character in bytes 79 and 80 is left out whole.
  const std::string straddling = "\x82\x60" + std::string(76, 'b') + "\x82\x61";
  EXPECT_EQ(decodeTitle(storedBytes(straddling + "\r\n")), "\x82\x60" + std::string(76, 'b'));
  // The line table's copy of the title is cut to its slot instead.
  EXPECT_EQ(decodeTextFile(storedBytes(full + "\r\n"))->at(0).size(), 69u);
}

TEST(TextFormat, KeepsTheFirst150Lines) {
  std::vector<std::string> lines{"\x82\x60"};
  // 199 numbered lines after the title; of these, the title and lines "1" to "149" are kept, 150
  // in all.
  for (int index = 1; index < 200; ++index) lines.push_back(std::to_string(index));
  const auto decoded = decodeTextFile(storedBytes(lines));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->size(), 150u);
  EXPECT_EQ(decoded->back(), "149");
}

TEST(TextFormat, LoneLineFeedsAndStrayCarriageReturns) {
  // The lone LF and the following CR LF give two empty lines, and "A\rB" loses its stray CR.
  const auto lines = decodeTextFile(storedBytes(std::string("\x82\x60\r\n\n\r\nA\rB\r\n")));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"\x82\x60", "", "", "AB"}));
}

TEST(TextFormat, LineEndsAtItsFirstNul) {
  // The length 11 keeps the embedded NUL in the string.
  const auto lines = decodeTextFile(storedBytes(std::string("\x82\x60\r\nab\0cd\r\n", 11)));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->at(1), "ab");
}

TEST(TextFormat, SplitterLeavesSlotsPastTheDocumentAlone) {
  auto table = std::make_unique<LineTable>();
  // A slot filled beforehand shows the splitter writes only the slots it uses; "rest" has no LF,
  // so it adds no line.
  std::snprintf(table->lines[3], kLineSlotBytes, "earlier");
  LineSplitter splitter(*table);
  for (const char byte : std::string("\x82\x60\r\nX\r\nrest")) {
    splitter.addByte(static_cast<std::uint8_t>(byte));
  }
  EXPECT_EQ(table->lineCount, 2);
  EXPECT_STREQ(table->lines[3], "earlier");
}

TEST(TextFormat, ALineMayRun64KiBBeforeItsLineFeedAndNoMore) {
  const std::string title = "\x82\x60\r\n";
  // (kMaxLineRunBytes - 1) bytes plus the CR make exactly kMaxLineRunBytes before the LF, which
  // loads; one more 'x' is refused.
  const std::string atLimit = std::string(kMaxLineRunBytes - 1, 'x') + "\r\n";
  const std::string pastLimit = std::string(kMaxLineRunBytes, 'x') + "\r\n";
  EXPECT_TRUE(decodeTextFile(storedBytes(title + atLimit + "/\r\n")).has_value());
  // Both readers refuse a file whose title runs too long; the whole-file reader also one
  // whose later line does, or whose bytes after the last LF do.
  for (const std::string& text : {title + pastLimit + "/\r\n", title + pastLimit,
                                  title + std::string(kMaxLineRunBytes + 1, '\r')}) {
    EXPECT_FALSE(decodeTextFile(storedBytes(text)).has_value());
    // The title itself is short, and decodeTitle stops after it, so it still succeeds.
    EXPECT_TRUE(decodeTitle(storedBytes(text)).has_value());
  }
  // 2 + (kMaxLineRunBytes - 2) + 1 for the CR is one byte past the limit, and both readers refuse
  // it.
  const std::string longTitle = "\x82\x60" + std::string(kMaxLineRunBytes - 2, 'x') + "\r\n";
  EXPECT_FALSE(decodeTitle(storedBytes(longTitle)).has_value());
  EXPECT_FALSE(decodeTextFile(storedBytes(longTitle)).has_value());
}

TEST(TextFormat, EncoderWritesCrLfAndScramblesEveryByte) {
  const std::string stored = encodeTextFile({"\x82\x60", "", "/"});
  // 2 + 2 for the title and its CR LF, 2 for the empty line, 1 + 2 for "/" and its CR LF.
  ASSERT_EQ(stored.size(), 9u);
  std::string decoded;
  for (const char byte : stored) {
    decoded.push_back(static_cast<char>(decodeByte(static_cast<std::uint8_t>(byte), kTextKey)));
  }
  EXPECT_EQ(decoded, "\x82\x60\r\n\r\n/\r\n");
  EXPECT_NE(stored, decoded);
}

}  // namespace
}  // namespace qa98
