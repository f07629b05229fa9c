/*
 * Tests the text, title and image readers on files written in their stored, key-encoded form. Each
 * failure case must end in a fatal stop with a given message on stream 1 or 2. The cases cover
 * carriage returns and line splitting, the cap of kMaxLines lines, a bound on how far a line may
 * run before its LF, and files that would block, fail every read or are huge and sparse. They also
 * cover an image file that must be read at its exact length.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "content/content_messages.h"
#include "content/image_data.h"
#include "content/line_table.h"
#include "content/text_file.h"
#include "formats/data_keys.h"
#include "support/content_fixture.h"

namespace qa98 {
namespace {

using test::ContentTest;

// The message's first "%s" is replaced by the file name. The caller only passes messages that
// contain one.
std::string withName(const char* message, const std::string& name) {
  std::string text = message;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// Encodes each byte with encodeByte under kTextKey, giving the bytes as they lie in the file on
// disk.
std::string stored(const std::string& decoded) {
  std::string bytes;
  for (const char byte : decoded) {
    bytes.push_back(static_cast<char>(encodeByte(static_cast<std::uint8_t>(byte), kTextKey)));
  }
  return bytes;
}

using ReaderTest = ContentTest;

// "A\r2\n" reads as "A2", so a CR is dropped anywhere in a line, not only before the LF. The "XY"
// after the last LF makes no line, leaving 5.
TEST_F(ReaderTest, ReadTextLinesDropsCarriageReturnsAndBytesAfterTheLastLineFeed) {
  const std::string title = "\x82\x70\x81\x95\x82\x60" + std::string(18, ' ') + "DEMO";
  writeFile("qatxt.1", stored(title + "\r\nA1\r\n/\r\n\r\nA\r2\nXY"));
  readTextLines("qatxt.1", gLineTable);
  ASSERT_EQ(gLineTable.lineCount, 5);
  EXPECT_EQ(std::string(gLineTable.lines[0]), title);
  EXPECT_STREQ(gLineTable.lines[1], "A1");
  EXPECT_STREQ(gLineTable.lines[2], "/");
  EXPECT_STREQ(gLineTable.lines[3], "");
  EXPECT_STREQ(gLineTable.lines[4], "A2");
  char read[kTitleBytes];
  readTitleLine("qatxt.1", read);
  EXPECT_EQ(std::string(read), title);
}

// Of 400 lines, only kMaxLines are kept, and the last kept line of 80 bytes is cut to 69.
TEST_F(ReaderTest, ReadTextLinesStopsReadingAfter150Lines) {
  std::vector<std::string> lines{"\x82\x60"};
  for (int index = 1; index < 400; ++index) lines.push_back(std::string(80, 'x'));
  writeFile("qatxt.1", encodeTextFile(lines));
  readTextLines("qatxt.1", gLineTable);
  EXPECT_EQ(gLineTable.lineCount, kMaxLines);
  EXPECT_EQ(std::strlen(gLineTable.lines[kMaxLines - 1]), 69u);
}

struct FailureCase {
  const char* name;
  const char* reader;  // "text", "title" or "image"
  const char* fileName;
  std::string decodedText;  // written scrambled under fileName unless it is "(none)"
  const char* message;
  int stream;
};

void PrintTo(const FailureCase& value, std::ostream* out) {
  *out << value.name;
}

class ReaderFailure : public ContentTest, public testing::WithParamInterface<FailureCase> {};

// Besides decoded text, a case's file may be "(none)", "(fifo)" (a named pipe that nobody
// writes to: opening it for reading would block), "(read error)" (every read fails) or
// "(sparse)" (1 TiB of holes after one valid first byte: bytes that decode to 'Z', no line end
// and no CR anywhere).
void makeCaseFile(const std::filesystem::path& path, const std::string& decodedText) {
  if (decodedText == "(none)") return;
  if (decodedText == "(fifo)") {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    return;
  }
  if (decodedText == "(read error)") {
    // An ordinary file by stat whose every read fails (EIO): the reading process's memory at 0.
    std::filesystem::create_symlink("/proc/self/mem", path);
    return;
  }
  if (decodedText == "(sparse)") {
    test::writeWholeFile(path, stored("\x82"));
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);
    return;
  }
  test::writeWholeFile(path, stored(decodedText));
}

TEST_P(ReaderFailure, StopsWithItsMessageOnItsStream) {
  const FailureCase& failure = GetParam();
  makeCaseFile(disk_.path() / failure.fileName, failure.decodedText);
  const std::string reader = failure.reader;
  // Each reader opens qatxt.1 or qaimg.dat. Rows that write "other" therefore leave the file the
  // reader opens missing.
  const auto run = [&] {
    char title[kTitleBytes];
    if (reader == "text") readTextLines("qatxt.1", gLineTable);
    if (reader == "title") readTitleLine("qatxt.1", title);
    if (reader == "image") loadImageData();
  };
  // Messages that contain "%s" receive the name of the file the reader opens.
  const std::string expected =
      std::strstr(failure.message, "%s") != nullptr
          ? withName(failure.message, reader == "image" ? "qaimg.dat" : "qatxt.1")
          : failure.message;
  EXPECT_EQ(expectFatalStop(run, expected), failure.stream);
  // The file is closed again whenever it was opened.
  if (traceHas("openFile \"qatxt.1\" -> 0") || traceHas("openFile \"qaimg.dat\" -> 0")) {
    EXPECT_TRUE(traceHas("closeFile"));
  }
}

// In these rows, text reader failures and every cannot-open message go to stream 2. Title failures
// and pattern-load failures go to stream 1. A FIFO must produce the cannot-open message instead of
// leaving the reader waiting.
INSTANTIATE_TEST_SUITE_P(
    Messages, ReaderFailure,
    testing::Values(
        FailureCase{"TextMissing", "text", "other", "(none)", kCannotOpenMessage, 2},
        FailureCase{"TextEmpty", "text", "qatxt.1", "", kBadTextDataMessage, 2},
        FailureCase{"TextAsciiFirst", "text", "qatxt.1", "A\r\n", kBadTextDataMessage, 2},
        FailureCase{"TextNoLineFeed", "text", "qatxt.1", "\x82\x60\r", kBadTextDataMessage, 2},
        FailureCase{"TitleMissing", "title", "other", "(none)", kCannotOpenMessage, 2},
        FailureCase{"TitleEmpty", "title", "qatxt.1", "", kBadTextDataMessage, 1},
        FailureCase{"TitleByte80", "title", "qatxt.1", "\x80\x41\r\n", kBadTextDataMessage, 1},
        FailureCase{"TitleLineEndFirst", "title", "qatxt.1", "\r\n\x82\x60\r\n",
                    kBadTextDataMessage, 1},
        FailureCase{"TitleNoLineFeed", "title", "qatxt.1", "\x82\x60 no end", kBadTextDataMessage,
                    1},
        FailureCase{"ImageMissing", "image", "other", "(none)", kCannotOpenMessage, 2},
        FailureCase{"ImageCaptionWithoutCr", "image", "qaimg.dat", std::string(30000, 'x'),
                    kPatternLoadMessage, 1},
        FailureCase{"ImageCaptionsOnly", "image", "qaimg.dat",
                    std::string("T\r\n\0Q\r\n\0A\r\n\0", 12), kPatternLoadMessage, 1},
        // Never opened in a way that blocks: the message of a file that cannot be opened.
        FailureCase{"TextIsAFifo", "text", "qatxt.1", "(fifo)", kCannotOpenMessage, 2},
        FailureCase{"TitleIsAFifo", "title", "qatxt.1", "(fifo)", kCannotOpenMessage, 2},
        FailureCase{"ImageIsAFifo", "image", "qaimg.dat", "(fifo)", kCannotOpenMessage, 2},
        // A line may run 64 KiB before its LF; past that the file is bad data, read no further.
        FailureCase{"TextLineRunsPast64KiB", "text", "qatxt.1",
                    "\x82\x60\r\nQ\r\n" + std::string(65537, 'x') + "\r\n/\r\n",
                    kBadTextDataMessage, 2},
        FailureCase{"TextLastLineRunsPast64KiB", "text", "qatxt.1",
                    "\x82\x60\r\n" + std::string(65537, '\r'), kBadTextDataMessage, 2},
        FailureCase{"TitleRunsPast64KiB", "title", "qatxt.1",
                    "\x82\x60" + std::string(65536, 'x') + "\r\n", kBadTextDataMessage, 1},
        FailureCase{"TitleReadError", "title", "qatxt.1", "(read error)", kBadTextDataMessage, 1},
        FailureCase{"ImageReadError", "image", "qaimg.dat", "(read error)", kPatternLoadMessage, 1},
        FailureCase{"TextHugeSparseFile", "text", "qatxt.1", "(sparse)", kBadTextDataMessage, 2},
        FailureCase{"TitleHugeSparseFile", "title", "qatxt.1", "(sparse)", kBadTextDataMessage, 1},
        FailureCase{"ImageCaptionRunsPast64KiB", "image", "qaimg.dat",
                    std::string(65537, 'x') + std::string("\r\n\0Q\r\n\0A\r\n\0\0", 12) +
                        std::string(kPatternBankBytes, 'p'),
                    kPatternLoadMessage, 1},
        FailureCase{"ImageHugeSparseFile", "image", "qaimg.dat", "(sparse)", kPatternLoadMessage,
                    1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The first line runs kMaxLineRunBytes - 1 bytes before its LF. The second holds kMaxLineRunBytes
// - 1 'y' bytes plus a CR, exactly kMaxLineRunBytes before its LF. Both are read: the title is cut
// to 79 bytes, and the second line is cut to 69.
TEST_F(ReaderTest, ALineOfExactly64KiBIsReadAndCut) {
  writeFile("qatxt.1", stored("\x82\x60" + std::string(kMaxLineRunBytes - 4, 'x') + "\r\n" +
                              std::string(kMaxLineRunBytes - 1, 'y') + "\r\n/\r\n"));
  char title[kTitleBytes];
  readTitleLine("qatxt.1", title);
  EXPECT_EQ(std::strlen(title), 79u);
  readTextLines("qatxt.1", gLineTable);
  ASSERT_EQ(gLineTable.lineCount, 3);
  EXPECT_EQ(std::string(gLineTable.lines[1]), std::string(69, 'y'));
}

TEST_F(ReaderTest, ImageLoadsAtExactLengthAndNotOneByteShorter) {
  // The third caption is empty, which the reader must accept.
  const std::string image = test::imageFileBytes({"\x82\x73", "Q", ""});
  // Bytes after the image's full length are ignored.
  writeFile("qaimg.dat", image + "trailing bytes");
  loadImageData();
  EXPECT_STREQ(gCaptions.text[0], "\x82\x73");
  EXPECT_STREQ(gCaptions.text[1], "Q");
  EXPECT_STREQ(gCaptions.text[2], "");
  // Pattern 5 is colour 5 everywhere: planes 0 and 2 full, 1 and 3 empty.
  EXPECT_EQ(gPatternBank.bytes[kPatternBytes * 5], 0xFF);
  EXPECT_EQ(gPatternBank.bytes[kPatternBytes * 5 + 288], 0x00);
  EXPECT_EQ(gPatternBank.bytes[kPatternBytes * 5 + 576 + 287], 0xFF);

  // Dropping the last byte of the image makes the load stop with the pattern-load message on
  // stream 1.
  writeFile("qaimg.dat", image.substr(0, image.size() - 1));
  EXPECT_EQ(expectFatalStop(loadImageData, kPatternLoadMessage), 1);
}

}  // namespace
}  // namespace qa98
