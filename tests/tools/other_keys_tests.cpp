// Sets made with other keys: our own samples scrambled again with other keys, told apart by
// check, rewritten by rekey and read by unpack; and files whose keys cannot be told.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "authoring/byte_text.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using authoring::bytesOf;
using test::quotedPath;
using test::readWholeFile;
using test::runPackTool;
using test::TemporaryDirectory;
using test::writeWholeFile;

// The expected messages in CheckNamesTheKeysEachFileReadsAs spell out 0x37 and 0x12, so changing
// either key means editing those strings too; each key must also differ from ours, or the
// rescrambled samples would equal the originals and nothing would be told apart.
constexpr std::uint8_t kOtherTextKey = 0x37;
constexpr std::uint8_t kOtherPatternKey = 0x12;

// Undoes `from` and then applies `to`, giving the byte a file scrambled with `to` would hold; with
// from equal to to the byte comes back as it was.
char rescrambled(char stored, std::uint8_t from, std::uint8_t to) {
  return static_cast<char>(encodeByte(decodeByte(static_cast<std::uint8_t>(stored), from), to));
}

// Every byte of a text data file is scrambled with the text key alone, so the whole file is moved
// from kTextKey to `key` byte by byte.
std::string rescrambledText(const std::string& stored, std::uint8_t key) {
  std::string result;
  for (const char byte : stored) result += rescrambled(byte, kTextKey, key);
  return result;
}

// The image file has three spans: captions before patternStart, scrambled with the text key;
// patterns from patternStart up to tailStart, scrambled with the pattern key; and a tail that is
// kept as stored, because result starts as a copy and the loop stops at tailStart.
std::string rescrambledImage(const std::string& stored, std::uint8_t textKey,
                             std::uint8_t patternKey) {
  const auto layout = locateImageParts(bytesOf(stored));
  std::string result = stored;
  for (std::size_t index = 0; index < layout->tailStart; ++index) {
    result[index] = index < layout->patternStart
                        ? rescrambled(stored[index], kTextKey, textKey)
                        : rescrambled(stored[index], kPatternKey, patternKey);
  }
  return result;
}

// The packed samples, scrambled with other keys, in a directory of their own.
class SamplesWithOtherKeys : public testing::Test {
 protected:
  // Each sample is rewritten into other_. qaimg.dat takes both other keys, and any other file is
  // taken as a text data file. inputs_ gains a leading space before each quoted path, so it can
  // follow a command word directly, as in "rekey" + inputs_.
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(QA98_SAMPLES_DIR)) {
      const std::string name = entry.path().filename().string();
      const std::string stored = readWholeFile(entry.path());
      writeWholeFile(other_ / name, name == "qaimg.dat"
                                        ? rescrambledImage(stored, kOtherTextKey, kOtherPatternKey)
                                        : rescrambledText(stored, kOtherTextKey));
      inputs_ += " " + quotedPath(other_ / name);
    }
  }

  // directory_ is declared before other_, so it is built first; other_'s initialiser reads
  // directory_.path().
  TemporaryDirectory directory_;
  fs::path other_ = directory_.path();
  // Quoted paths of every rescrambled file, each with a leading space.
  std::string inputs_;
};

// check exits 1 and explains each file it cannot read. The image message has no trailing newline
// in the expectation, so more may follow it on that line.
TEST_F(SamplesWithOtherKeys, CheckNamesTheKeysEachFileReadsAs) {
  const test::PackRun run = runPackTool("check " + quotedPath(other_));
  EXPECT_EQ(run.status, 1);
  // This is the directory as check prints it, normalised and with a trailing slash. For example,
  // other_ "/tmp/a/./b" gives "/tmp/a/b/x", whose parent is "/tmp/a/b", so shown is "/tmp/a/b/".
  const std::string shown = (other_ / "x").lexically_normal().parent_path().string() + "/";
  EXPECT_NE(run.output.find(shown + "qatxt.1: scrambled with text key 0x37, not qa98's 0x5A: qa98 "
                                    "cannot read it (qa98pack rekey rewrites it with ours)\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find(shown + "qaimg.dat: scrambled with text key 0x37, not qa98's 0x5A: qa98 "
                              "cannot read its captions; its portraits look scrambled with "
                              "pattern key 0x12 (black would be 55% of the pattern bytes, the next "
                              "most common byte 12%)"),
      std::string::npos)
      << run.output;
}

// rekey has to find both other keys by itself. Its output must match each sample byte for byte,
// the image tail included, and check --quiet on the result must print nothing.
TEST_F(SamplesWithOtherKeys, RekeyGivesBackTheFilesInOurKeys) {
  const fs::path out = directory_.path() / "ours";
  const test::PackRun run = runPackTool("rekey" + inputs_ + " -o " + quotedPath(out));
  ASSERT_EQ(run.status, 0) << run.output;
  // The exit status is 0, but rekey still reports which keys it read the image with.
  EXPECT_NE(run.output.find("qaimg.dat: note: read with text key 0x37 and pattern key 0x12\n"),
            std::string::npos)
      << run.output;
  // The loop runs over the samples rather than over out, so every sample needs a counterpart in
  // out.
  for (const auto& entry : fs::directory_iterator(QA98_SAMPLES_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(readWholeFile(out / entry.path().filename()), readWholeFile(entry.path()));
  }
  EXPECT_EQ(runPackTool("check --quiet " + quotedPath(out)).output, "");
}

// The rescrambled qatxt.2 and the original are both unpacked, and unpack writes the source of each
// text file as NAME.qa.
TEST_F(SamplesWithOtherKeys, UnpackReadsThemAsItReadsOurs) {
  const test::PackRun theirs =
      runPackTool("unpack" + inputs_ + " -o " + quotedPath(directory_.path() / "theirs"));
  ASSERT_EQ(theirs.status, 0) << theirs.output;
  const test::PackRun ours =
      runPackTool("unpack " + quotedPath(fs::path(QA98_SAMPLES_DIR) / "qatxt.2") + " -o " +
                  quotedPath(directory_.path() / "ours"));
  ASSERT_EQ(ours.status, 0) << ours.output;
  const std::string theirSource = readWholeFile(directory_.path() / "theirs/qatxt.2.qa");
  const std::string ourSource = readWholeFile(directory_.path() / "ours/qatxt.2.qa");
  // Only the comment naming the file differs.
  EXPECT_EQ(theirSource.substr(theirSource.find('\n')), ourSource.substr(ourSource.find('\n')));
}

// Both rekey and unpack must exit 1 and name both files. The text fails even with 0x37 as its only
// candidate, because no key gives a file that check passes. Nothing may be written, not even for
// the file whose text key alone could be told.
TEST(OtherKeys, WhenAutoCannotDecideNothingIsWrittenAndTheCandidatesAreNamed) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  // Another key, and a layout that check refuses whatever the key.
  writeWholeFile(path / "qatxt.1",
                 rescrambledText(encodeTextFile({"\x82\x60", "q", "", "/", "a"}), kOtherTextKey));
  // Portraits with no black to speak of: half of one colour, half of another.
  auto portraits = std::make_unique<PortraitSet>();
  // Colour 3 and colour 12 alternate in runs of 24 pixels. Each colour is therefore exactly half
  // the pattern bytes, which gives the "50% ... 50%" in the expected message.
  for (auto& portrait : *portraits) {
    for (int pixel = 0; pixel < kPortraitPixels; ++pixel)
      portrait[pixel] = pixel % 48 < 24 ? 3 : 12;
  }
  writeWholeFile(path / "qaimg.dat", rescrambledImage(encodeImageFile({"T", "Q", "A"}, *portraits),
                                                      kOtherTextKey, kOtherPatternKey));
  const fs::path out = path / "out";
  const std::string inputs = quotedPath(path / "qatxt.1") + " " + quotedPath(path / "qaimg.dat");
  for (const char* command : {"rekey ", "unpack "}) {
    SCOPED_TRACE(command);
    const test::PackRun run = runPackTool(command + inputs + " -o " + quotedPath(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              (path / "qatxt.1").string() +
                  ": cannot tell the text key: no key gives a file that check passes; the "
                  "candidates are 0x37. Choose one with --text-key\n" +
                  (path / "qaimg.dat").string() +
                  ": cannot tell the pattern key: no pattern byte stands out as black (the most "
                  "common is 50% of them, the next 50%); the candidates are 0x13 and 0x12. "
                  "Choose one with --pattern-key\n");
    // out must be absent after each command, so a refused run creates no output directory.
    EXPECT_FALSE(fs::exists(out));
  }
  // Only the pattern key is chosen. The result must still equal the image encoded with our keys,
  // so the text key, left to be found, has to come out as 0x37.
  const test::PackRun chosen = runPackTool("rekey " + quotedPath(path / "qaimg.dat") +
                                           " --pattern-key 0x12 -o " + quotedPath(out));
  EXPECT_EQ(chosen.status, 0) << chosen.output;
  EXPECT_EQ(readWholeFile(out / "qaimg.dat"), encodeImageFile({"T", "Q", "A"}, *portraits));
}

// Bytes the console acts on are no sign of another key: our own files keep ours.
TEST(OtherKeys, OurFilesWithEscapeSequencesKeepOurKeys) {
  // The captions and text lines contain ESC sequences and BEL. rekey must print nothing, exit 0
  // and copy both files unchanged.
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  auto portraits = std::make_unique<PortraitSet>();
  const std::string image =
      encodeImageFile({"\x1B[33m\x82\x70\x82\x60\x1B[m", "Q\x07", "A"}, *portraits);
  const std::string text =
      encodeTextFile({"\x82\x60\x1B[33m", "q\x1B[2J", "", "", "", "/", "a\x07"});
  writeWholeFile(path / "qaimg.dat", image);
  writeWholeFile(path / "qatxt.1", text);
  const test::PackRun run =
      runPackTool("rekey " + quotedPath(path / "qaimg.dat") + " " + quotedPath(path / "qatxt.1") +
                  " -o " + quotedPath(path / "out"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(readWholeFile(path / "out/qaimg.dat"), image);
  EXPECT_EQ(readWholeFile(path / "out/qatxt.1"), text);
}

// Every bad value gives status 2 and one exact line. qatxt.1 does not exist, so the options are
// checked before any file is read. The single quotes make even the empty value reach the tool as
// an argument.
TEST(OtherKeys, KeyOptionsTakeAutoANumberOrHex) {
  for (const char* bad : {"0x100", "256", "-1", "x12", "0x", ""}) {
    SCOPED_TRACE(bad);
    const test::PackRun run =
        runPackTool(std::string("rekey qatxt.1 -o out --text-key '") + bad + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output,
              std::string("qa98pack rekey: --text-key: a key is auto, a number 0-255 or "
                          "0xNN, not \"") +
                  bad + "\" (see qa98pack rekey --help)\n");
  }
}

}  // namespace
}  // namespace qa98::pack
