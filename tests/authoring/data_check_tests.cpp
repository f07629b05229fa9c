/*
 * Feeds the authoring checker hand-made text and image data files and compares its formatted
 * diagnostics line by line. Text cases are written plain and scrambled with the text key before
 * checking, so each case reads as the decoded file. Image cases are built with encodeImageFile and
 * then cut or lengthened. Every case pins the full list of problems, so both a missing and an
 * extra diagnostic fail.
 */
#include "authoring/data_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/data_keys.h"
#include "formats/image_format.h"
#include "formats/text_format.h"

namespace qa98::authoring {
namespace {

// Encodes each byte on its own with kTextKey, as the checker expects the file stored.
std::vector<std::uint8_t> scrambled(const std::string& decoded) {
  std::vector<std::uint8_t> bytes;
  for (const char byte : decoded)
    bytes.push_back(encodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  return bytes;
}

std::vector<std::string> textProblems(const std::string& decoded) {
  std::vector<std::string> texts;
  for (const Diagnostic& problem : checkTextFile(scrambled(decoded), "qatxt.1")) {
    texts.push_back(formatDiagnostic(problem));
  }
  return texts;
}

// Ends every line, the last one too, with CR LF, so no trailing bytes are left.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Its first byte, 0x82, meets the checker's rule that a text file begins with 0x81 or above.
const std::string kTitle = "\x82\x60";

TEST(DataCheck, WellFormedFileHasNoProblem) {
  // Title, two question groups of four lines, the separator, then two answer blocks split by one
  // empty line.
  EXPECT_EQ(textProblems(crlf({kTitle, "q", "", "", "", "q2", "", "", "", "/", "a", "", "b"})),
            std::vector<std::string>{});
}

// In the long-title case the line is 2 + 21 + 2 + 60 = 85 bytes, and the second double-byte
// character sits at bytes 24 and 25, across the column border.
TEST(DataCheck, NamesEachFaultWithItsLine) {
  const struct {
    const char* name;
    std::string decoded;
    // Every problem of the case, in order, as formatDiagnostic prints it.
    std::vector<std::string> problems;
  } cases[] = {
      {"refused: empty", "", {"qatxt.1:1: the file is empty: the reader refuses it"}},
      {"refused: ASCII",
       crlf({"Title"}),
       {"qatxt.1:1: the first byte is 0x54: the reader refuses a file that does not begin with "
        "0x81 or above (a full-width character or a half-width katakana)"}},
      {"refused: no LF",
       kTitle + "\r",
       {"qatxt.1:1: the file has no line end: the reader refuses it"}},
      {"title without CR, lines too long, tail",
       kTitle + "\n" + "q\r\n\r\n\r\n\r\n/\r\n" + std::string(70, 'a') + "\r\ntail",
       {"qatxt.1:1: the title line must end with CR LF: the title reader drops the byte before the "
        "LF",
        "qatxt.1:7: the line is 70 bytes: the reader keeps 69",
        "qatxt.1:8: warning: 4 bytes after the last line end never read"}},
      {"title too long and straddling a column",
       crlf({kTitle + std::string(21, ' ') + "\x82\x61" + std::string(60, 'x')}) + "/\r\n",
       {"qatxt.1:1: the title is 85 bytes: the reader keeps 79",
        "qatxt.1:1: a double-byte character straddles the border of title column 2 (bytes 24 and "
        "25)",
        "qatxt.1:2: there is no question group before the separator line"}},
      {"layout: no separator",
       crlf({kTitle, "q", "", "", ""}),
       {"qatxt.1:5: no separator line (a line beginning with \"/\"): nothing would be answered"}},
      {"layout: short group, empties, extra block, second slash",
       crlf({kTitle, "q", "", "/", "", "a", "", "", "b", "/", "c"}),
       {"qatxt.1:4: the question part has 2 lines: each question group is four lines",
        "qatxt.1:5: an empty line at the start of the answers",
        "qatxt.1:8: two empty lines in a row",
        "qatxt.1:9: answer block 2 has no question group (there are 1)",
        "qatxt.1:10: a second line beginning with \"/\": the answers end before it"}},
      {"layout: empty line at the end",
       crlf({kTitle, "q", "", "", "", "/", "a", ""}),
       {"qatxt.1:8: an empty line at the end of the answers"}},
      {"bytes the console acts on",
       crlf({kTitle + "\r\x1B[33m", "\x1B]0;x\x07q", "\tq\x1A", "", "", "/", "a\x1B[2;5H"}),
       {"qatxt.1:1: warning: the title holds bytes the console acts on: \\x0D moves the cursor to "
        "the start of the row; \\x1B[33m changes the colour of the text after it",
        "qatxt.1:2: warning: the line holds bytes the console acts on: \\x1B] is dropped with the "
        "byte after it; \\x07 sounds the buzzer",
        "qatxt.1:3: warning: the line holds bytes the console acts on: \\x09 moves the cursor to "
        "the next tab stop; \\x1A clears the screen",
        "qatxt.1:7: warning: the line holds bytes the console acts on: \\x1B[2;5H moves the "
        "cursor"}},
      {"NUL and bytes that are not Shift-JIS",
       crlf({kTitle, std::string("a\0b", 3), "\x82", "", "/", "a"}),
       {"qatxt.1:2: the line holds a NUL byte: its text ends there",
        "qatxt.1:3: warning: the line holds bytes that are not Shift-JIS text",
        "qatxt.1:5: the question part has 3 lines: each question group is four lines"}},
  };
  // SCOPED_TRACE names the failing case, since all cases share one EXPECT.
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(textProblems(testCase.decoded), testCase.problems);
  }
}

TEST(DataCheck, CountsLinesPastTheLimit) {
  std::vector<std::string> lines{kTitle, "q", "", "", "", "/"};
  while (lines.size() < 152) lines.push_back("a");
  // Only the line count is wrong, so exactly one problem is expected.
  const auto problems = textProblems(crlf(lines));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "qatxt.1:151: the file has 152 lines: the reader keeps the first 150");
}

TEST(DataCheck, ALineOrCaptionRunningPast64KiBIsTheReadersRefusal) {
  // The 65536 letters and the CR before the LF give the 65537 bytes reported, one past the limit.
  EXPECT_EQ(textProblems(crlf({kTitle, "q", "", "", "", "/", std::string(65536, 'a')})),
            (std::vector<std::string>{"qatxt.1:7: the line runs 65537 bytes without a line end, "
                                      "past 65536: the reader refuses the file"}));
  EXPECT_EQ(textProblems(crlf({kTitle}) + std::string(65537, 'a')),
            (std::vector<std::string>{"qatxt.1:2: the line runs 65537 bytes without a line end, "
                                      "past 65536: the reader refuses the file"}));
  auto portraits = std::make_unique<PortraitSet>();
  const std::string image = encodeImageFile({"T", std::string(65537, 'x'), "A"}, *portraits);
  std::vector<std::string> texts;
  // The image is checked as a byte span over the string's storage.
  for (const Diagnostic& problem : checkImageFile(
           {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()}, "qaimg.dat")) {
    texts.push_back(formatDiagnostic(problem));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"qaimg.dat:2: caption 2 runs 65537 bytes without a "
                                             "CR, past 65536: the reader stops with its pattern "
                                             "message"}));
}

TEST(DataCheck, ImageFileCaptionsAndLength) {
  auto portraits = std::make_unique<PortraitSet>();
  // Three short captions and value-initialized portraits give an image file with no problem.
  const std::string good = encodeImageFile({"T", "Q", "A"}, *portraits);
  EXPECT_TRUE(
      checkImageFile({reinterpret_cast<const std::uint8_t*>(good.data()), good.size()}, "qaimg.dat")
          .empty());
  const std::string longCaption =
      encodeImageFile({std::string(80, 'x'), "\x82", "A"}, *portraits).substr(0, 200);
  std::vector<std::string> texts;
  for (const Diagnostic& problem : checkImageFile(
           {reinterpret_cast<const std::uint8_t*>(longCaption.data()), longCaption.size()},
           "qaimg.dat")) {
    texts.push_back(formatDiagnostic(problem));
  }
  // The problems with line numbers come first, then the length problem, which carries none.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "qaimg.dat:1: caption 1 is 80 bytes: the reader keeps 79",
                       "qaimg.dat:2: warning: caption 2 is not Shift-JIS text",
                       "qaimg.dat: the pattern data is 109 bytes of 26496: the reader stops with "
                       "its pattern message"}));
}

}  // namespace
}  // namespace qa98::authoring
