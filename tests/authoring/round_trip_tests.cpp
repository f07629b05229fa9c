// Every data file that check passes comes back from unpack as a source that packs into the same
// bytes: one case for each way a file of another tool departs from what qa98pack writes.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "authoring/byte_text.h"
#include "authoring/captions_source.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "authoring/unpacking.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"
#include "formats/text_format.h"

namespace qa98::authoring {
namespace {

// Encodes each byte of a decoded file with kTextKey, one stored byte per decoded byte. This lets
// the cases below be written as plain Shift-JIS text with CR LF and still reach check and unpack
// as stored files.
std::string scrambled(const std::string& decoded) {
  std::string stored;
  for (const char byte : decoded) {
    stored += static_cast<char>(encodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  }
  return stored;
}

const std::string kTitle = "\x82\x70\x82\x60";  // ＱＡ

// One stored text file and a fragment that its unpacked source must contain. The fragment proves
// that unpack carried the file's peculiarity into the source instead of losing it.
struct TextCase {
  const char* name;
  std::string decoded;      // the whole file, decoded
  const char* sourceShows;  // how the source writes what sets the file apart
};

// PrintToStringParamName names each instantiated test by printing its parameter, so only the name
// is printed. That name must stay a valid test name: letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, const TextCase& testCase) {
  return out << testCase.name;
}

class TextRoundTrip : public testing::TestWithParam<TextCase> {};

// The round trip: the stored file must pass check and unpack with no diagnostic at all. The source
// must show the case's fragment, compile back, and encode to exactly the stored bytes.
TEST_P(TextRoundTrip, UnpackThenTextGivesTheSameBytes) {
  const std::string stored = scrambled(GetParam().decoded);
  ASSERT_FALSE(hasErrors(checkTextFile(bytesOf(stored), "qatxt.1")));
  Diagnostics diagnostics;
  const auto source = unpackTextFile(bytesOf(stored), "qatxt.1", diagnostics);
  ASSERT_TRUE(source.has_value());
  // The streamed message is built only when the expectation fails, so diagnostics[0] is read only
  // when there is one.
  EXPECT_TRUE(diagnostics.empty()) << formatDiagnostic(diagnostics[0]);
  EXPECT_NE(source->find(GetParam().sourceShows), std::string::npos) << *source;
  const auto file = compileSetSource(*source, "qatxt.1.qa", diagnostics);
  ASSERT_TRUE(file.has_value()) << formatDiagnostic(diagnostics[0]) << "\n" << *source;
  EXPECT_EQ(encodeRawTextLines(*file), stored) << *source;
}

// Every case has a title line, question groups of four lines, the "/" separator and answers. Each
// case then adds one departure, such as lone LFs, stray CRs, a tail after the last LF, or rows
// that read as markup.
INSTANTIATE_TEST_SUITE_P(
    Classes, TextRoundTrip,
    testing::Values(
        // Codes whose Unicode character another code shares, a byte no character begins.
        TextCase{"SharedCodes",
                 kTitle + "\r\n\x87\x90\xED\x40\xFA\x5C\x80\r\n\r\n\r\n\r\n/\r\na\r\n",
                 "\\x87\\x90\\xED\\x40纊\\x80"},
        TextCase{"ControlBytes", kTitle + "\r\n\x1B[2J\x7F\tq\x07\r\n\r\n\r\n\r\n/\r\na\r\n",
                 "\\x1B[2J\\x7F\\x09q\\x07"},
        TextCase{"SeparatorText", kTitle + "\r\nq\r\n\r\n\r\n\r\n/answers\r\na\r\n",
                 "separator: /answers"},
        TextCase{"LineFeedsAlone", kTitle + "\r\nq\n\n\n\nq2\n\n\n\n/\na\n\nb\n", "line-ends: LF"},
        TextCase{"MixedLineEnds", kTitle + "\r\nq\n\r\n\n\n/\r\na\n", "line-ends: LF"},
        TextCase{"CarriageReturnsInsideLines",
                 kTitle + "\r\n\rq\r\r\n\r\n\r\n\r\nq2\r\n\r\n\r\n\r\n/\r\na\r\n\r\r\nb\r\n",
                 "[answer]\n\\r\nb"},
        TextCase{"BytesAfterTheLastLineFeed", kTitle + "\r\nq\r\n\r\n\r\n\r\n/\r\na\r\n\x1A tail",
                 "tail: \\x1A tail"},
        TextCase{"CarriageReturnInTheTitle", kTitle + "\r" + kTitle + "\r\nq\r\n\r\n\r\n\r\n/\r\n",
                 "raw-title: ＱＡ\\rＱＡ"},
        TextCase{"BackslashesWithEscapes", kTitle + "\r\n\\\x1B\r\n\\q\r\n\r\n\r\n/\r\na\r\n",
                 "\\\\\\x1B\n\\\\q"},
        TextCase{"RowsThatReadAsMarkup",
                 kTitle + "\r\n#q\r\n[question]\r\n  \r\n\\\r\n/\r\n [answer] \r\n",
                 "\\#q\n\\[question]\n\\  \n\\\\\n"},
        // A word in brackets reads as a header, known or not.
        TextCase{"RowsThatReadAsHeaders", kTitle + "\r\n[qustion]\r\n\r\n\r\n\r\n/\r\n[Note]\r\n",
                 "\\[qustion]\n[answer]\n\\[Note]"}),
    testing::PrintToStringParamName());

// Where the reader keeps less than the file holds, the source holds what it reads and a note
// says what is gone.
TEST(Unpacking, DropsWhatTheReaderNeverReadsAndSaysWhat) {
  std::string lines = kTitle + "\r\nq\r\n\r\n\r\n\r\n/\r\n" + std::string(70, 'a') + "\r\n";
  for (int line = 0; line < 150; ++line) lines += "b\r\n";
  const std::string stored = scrambled(lines);
  Diagnostics diagnostics;
  const auto source = unpackTextFile(bytesOf(stored), "qatxt.1", diagnostics);
  ASSERT_TRUE(source.has_value());
  std::vector<std::string> notes;
  for (const Diagnostic& note : diagnostics) notes.push_back(formatDiagnostic(note));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "qatxt.1:7: note: unpack drops 1 byte of the line that the reader does "
                       "not keep",
                       "qatxt.1:151: note: unpack drops lines 151 to 157: the reader never reads "
                       "past line 150"}));
  const auto file = compileSetSource(*source, "qatxt.1.qa", diagnostics);
  ASSERT_TRUE(file.has_value());
  // Once unpack drops bytes, the stored bytes cannot come back one for one, so both files are
  // compared through decodeTextFile instead.
  EXPECT_EQ(decodeTextFile(bytesOf(encodeRawTextLines(*file))), decodeTextFile(bytesOf(stored)));
}

TEST(Unpacking, RefusesALayoutNoSourceGivesWithCheckProblems) {
  const std::string stored = scrambled(kTitle + "\r\nq\r\n\r\n/\r\na\r\n");
  Diagnostics diagnostics;
  EXPECT_FALSE(unpackTextFile(bytesOf(stored), "qatxt.1", diagnostics).has_value());
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(formatDiagnostic(diagnostics[0]),
            "qatxt.1:4: the question part has 2 lines: each question group is four lines");
}

// One image file: three captions, the unread bytes, and a fragment that the unpacked captions
// source must contain.
struct ImageCase {
  const char* name;
  CaptionTexts captions;
  UnreadImageBytes unread;
  const char* sourceShows;
};

std::ostream& operator<<(std::ostream& out, const ImageCase& testCase) {
  return out << testCase.name;
}

class ImageRoundTrip : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageRoundTrip, UnpackThenImageGivesTheSameBytes) {
  auto portraits = std::make_unique<PortraitSet>();
  // Values run 0 to 15, step every 7 pixels and shift by one per pattern, so a swapped or shifted
  // portrait shows. For example, pattern 2, pixel 15 gives (2 + 2) % 16 = 4.
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    for (int pixel = 0; pixel < kPortraitPixels; ++pixel) {
      (*portraits)[pattern][pixel] = static_cast<std::uint8_t>((pixel / 7 + pattern) % 16);
    }
  }
  const std::string stored = encodeImageFile(GetParam().captions, *portraits, GetParam().unread);
  // As in the text round trip: check must pass and unpack must give back the same portraits.
  // Compiling the unpacked captions with those portraits must then encode the stored bytes again.
  ASSERT_FALSE(hasErrors(checkImageFile(bytesOf(stored), "qaimg.dat")));
  Diagnostics diagnostics;
  const auto image = unpackImageFile(bytesOf(stored), "qaimg.dat", diagnostics);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_NE(image->captions.find(GetParam().sourceShows), std::string::npos) << image->captions;
  EXPECT_EQ(image->portraits, *portraits);
  const auto captions = compileCaptions(image->captions, "captions.txt", diagnostics);
  ASSERT_TRUE(captions.has_value()) << image->captions;
  EXPECT_EQ(encodeImageFile(captions->captions, image->portraits, captions->unread), stored);
}

// Ours has nothing unread. The others hold bytes after each caption's carriage return, bytes after
// the patterns, or captions with control bytes, backslashes and a LF, which need escapes: on.
INSTANTIATE_TEST_SUITE_P(
    Classes, ImageRoundTrip,
    testing::Values(
        ImageCase{"Ours", {"\x82\x70\x82\x60", "Q", "A"}, {}, "ＱＡ\nQ\nA\n"},
        ImageCase{"UnreadBytesAfterTheCarriageReturns",
                  {"T", "Q", "A"},
                  {{UnreadImageBytes::Pair{0x0D, 0x0A}, UnreadImageBytes::Pair{0x00, 0x00},
                    UnreadImageBytes::Pair{0x0A, 0x00}},
                   ""},
                  "unread-1: \\r\\x0A\nunread-2: \\x00\\x00\n"},
        ImageCase{"BytesAfterThePatterns", {"T", "Q", "A"}, {{}, "\x1A\xFF"}, "tail: \\x1A\\xFF"},
        ImageCase{"CaptionsWithControlsAndSharedCodes",
                  {"\x1B[33mT", "\x87\x90\\", "A\nB"},
                  {},
                  "\\x1B[33mT\n\\x87\\x90\\\\\nA\\x0AB\nescapes: on\n"}),
    testing::PrintToStringParamName());

TEST(Unpacking, CaptionsTheReaderCutsAreCutWithANote) {
  auto portraits = std::make_unique<PortraitSet>();
  // Caption 1 is 81 bytes and the note drops 2, so the reader keeps 79. Caption 2 loses the 2
  // bytes from its NUL on, which leaves "Q".
  const std::string stored =
      encodeImageFile({std::string(81, 'x'), std::string("Q\0q", 3), "A"}, *portraits);
  Diagnostics diagnostics;
  const auto image = unpackImageFile(bytesOf(stored), "qaimg.dat", diagnostics);
  ASSERT_TRUE(image.has_value());
  std::vector<std::string> notes;
  for (const Diagnostic& note : diagnostics) notes.push_back(formatDiagnostic(note));
  EXPECT_EQ(
      notes,
      (std::vector<std::string>{
          "qaimg.dat:1: note: unpack drops 2 bytes of caption 1 that the reader does not keep",
          "qaimg.dat:2: note: unpack drops 2 bytes of caption 2 that the reader does not "
          "keep"}));
  EXPECT_TRUE(image->captions.starts_with(std::string(79, 'x') + "\nQ\nA\n"));
}

}  // namespace
}  // namespace qa98::authoring
