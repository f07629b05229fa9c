/*
 * Checks decodeImageFile and encodeImageFile. The file holds three captions, each ended by a CR
 * and followed by two skipped bytes, then kPatternBankBytes of pattern data, with captions and
 * patterns each scrambled by their own key. load decodes stored bytes into Captions and a
 * PatternBank held on the heap and records whether the file was complete. storedCaptions and
 * countingPatterns build stored input byte by byte with encodeByte. The tests pin where file bytes
 * land in the bank, which lengths load, the caption limits, and a round trip through
 * portraitFromPatternBank.
 */
#include "formats/image_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/data_keys.h"

namespace qa98 {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Scrambles with the caption key, byte for byte, so a test writes captions in their decoded form.
std::string storedCaptions(const std::string& decoded) {
  std::string stored;
  for (const char byte : decoded) {
    stored.push_back(static_cast<char>(encodeByte(static_cast<std::uint8_t>(byte), kTextKey)));
  }
  return stored;
}

struct Loaded {
  // Held through unique_ptr, which keeps the large bank off the stack.
  std::unique_ptr<Captions> captions = std::make_unique<Captions>();
  std::unique_ptr<PatternBank> bank = std::make_unique<PatternBank>();
  bool complete = false;
};

Loaded load(const std::string& stored) {
  Loaded loaded;
  loaded.complete = decodeImageFile(bytesOf(stored), *loaded.captions, *loaded.bank);
  return loaded;
}

// Pattern data whose decoded byte n (in file order) is n modulo 251.
std::string countingPatterns() {
  std::string stored;
  for (int index = 0; index < kPatternBankBytes; ++index) {
    stored.push_back(
        static_cast<char>(encodeByte(static_cast<std::uint8_t>(index % 251), kPatternKey)));
  }
  return stored;
}

TEST(ImageFormat, RowsOfTheFileBecomeColumnsOfTheBank) {
  const auto loaded = load(storedCaptions("T\rxxQ\rxxA\rxx") + countingPatterns());
  ASSERT_TRUE(loaded.complete);
  EXPECT_STREQ(loaded.captions->text[0], "T");
  EXPECT_STREQ(loaded.captions->text[1], "Q");
  EXPECT_STREQ(loaded.captions->text[2], "A");
  // File byte n (1-based) and the place it lands in the bank.
  const struct {
    int fileByte;
    int bankPlace;
  } places[] = {{1, 0}, {7, 1}, {2, 48}, {289, 288}, {1153, 1152}, {26496, 26495}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.fileByte);
    EXPECT_EQ(loaded.bank->bytes[place.bankPlace], (place.fileByte - 1) % 251);
  }
}

TEST(ImageFormat, LengthDecidesWhetherTheFileLoads) {
  // Three empty captions, each with zero bytes as its skipped pair.
  const std::string captions = storedCaptions(std::string("\r\0\0\r\0\0\r\0\0", 9));
  const std::string patterns = countingPatterns();
  EXPECT_TRUE(load(captions + patterns).complete);
  // Bytes after the pattern data are ignored.
  EXPECT_TRUE(load(captions + patterns + "anything after").complete);
  // One pattern byte short and the file is incomplete; cutting into the captions fails as well.
  EXPECT_FALSE(load(captions + patterns.substr(1)).complete);
  EXPECT_FALSE(load(captions.substr(0, 7)).complete);
  EXPECT_FALSE(load("").complete);
}

TEST(ImageFormat, ACaptionMayRun64KiBBeforeItsCrAndNoMore) {
  const std::string rest = storedCaptions("\rxxQ\rxxA\rxx") + countingPatterns();
  // kMaxCaptionRunBytes of text before the CR still loads, but only kMaxCaptionBytes of it are
  // kept.
  const auto atLimit = load(storedCaptions(std::string(kMaxCaptionRunBytes, 'x')) + rest);
  EXPECT_TRUE(atLimit.complete);
  EXPECT_EQ(std::string(atLimit.captions->text[0]), std::string(kMaxCaptionBytes, 'x'));
  // One byte more and the file is refused, however complete the rest of it is.
  EXPECT_FALSE(load(storedCaptions(std::string(kMaxCaptionRunBytes + 1, 'x')) + rest).complete);
  EXPECT_FALSE(
      load(storedCaptions("T\rxx" + std::string(kMaxCaptionRunBytes + 1, 'x')) + rest).complete);
}

TEST(ImageFormat, SkippedBytesNeverEndOrStartACaption) {
  // A decoded CR right after each caption's CR is one of the two skipped bytes.
  const auto loaded = load(storedCaptions("\r\r\rQ\r\r\rA\r\r\r") + countingPatterns());
  ASSERT_TRUE(loaded.complete);
  EXPECT_STREQ(loaded.captions->text[0], "");
  EXPECT_STREQ(loaded.captions->text[1], "Q");
  EXPECT_STREQ(loaded.captions->text[2], "A");
  EXPECT_EQ(loaded.bank->bytes[0], 0);
}

TEST(ImageFormat, LongCaptionKeeps79BytesAndPatternsStillStartAfterItsCr) {
  // 78 single bytes and then a double-byte character in bytes 79 and 80, which is dropped whole
  // along with "tail".
  const std::string longCaption = std::string(78, 'x') + "\x82\x60" + "tail";
  const auto loaded = load(storedCaptions(longCaption + "\rxxQ\rxxA\rxx") + countingPatterns());
  ASSERT_TRUE(loaded.complete);
  EXPECT_EQ(std::string(loaded.captions->text[0]), std::string(78, 'x'));
  EXPECT_STREQ(loaded.captions->text[1], "Q");
  // Bank place 48 holds file pattern byte 2, as in the places table, so the long caption did not
  // shift the patterns.
  EXPECT_EQ(loaded.bank->bytes[48], 1);
}

TEST(ImageFormat, CaptionWithoutCrRunsToTheEndAndFails) {
  // 40000 bytes stay within the run limit, so the file fails only because the data runs out.
  EXPECT_FALSE(load(storedCaptions(std::string(40000, 'x'))).complete);
}

TEST(ImageFormat, KeysDifferBetweenCaptionsAndPatterns) {
  ASSERT_NE(kTextKey, kPatternKey);
  const std::string stored = storedCaptions("\rxx\rxx\rxx") + countingPatterns();
  std::string sameByte = stored;
  // The first caption's stored CR, placed as the first pattern byte as well.
  sameByte[9] = stored[0];
  const auto loaded = load(sameByte);
  EXPECT_NE(loaded.bank->bytes[0], 0x0D);
  // The same stored byte decodes under the pattern key to something other than CR.
  EXPECT_EQ(loaded.bank->bytes[0], decodeByte(static_cast<std::uint8_t>(stored[0]), kPatternKey));
}

TEST(ImageFormat, EncoderRoundTripsCaptionsAndEveryColour) {
  auto portraits = std::make_unique<PortraitSet>();
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    for (int pixel = 0; pixel < kPortraitPixels; ++pixel) {
      (*portraits)[pattern][pixel] = static_cast<std::uint8_t>((pixel * 7 + pattern * 3) % 16);
    }
  }
  const CaptionTexts captions{"\x82\x70\x82\x60", "Q", ""};
  const std::string stored = encodeImageFile(captions, *portraits);
  // 4 + 1 + 0 caption bytes, 9 for the three CRs and their skipped pairs, then the bank.
  EXPECT_EQ(stored.size(), 4u + 1 + 0 + 9 + kPatternBankBytes);
  const auto loaded = load(stored);
  ASSERT_TRUE(loaded.complete);
  EXPECT_STREQ(loaded.captions->text[0], "\x82\x70\x82\x60");
  EXPECT_STREQ(loaded.captions->text[2], "");
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(portraitFromPatternBank(*loaded.bank, pattern), (*portraits)[pattern]);
  }
  // Pixel (0,0) of pattern 0 has colour 0, pixel (1,0) colour 7: bit 6 of the first byte of
  // planes 0, 1 and 2.
  EXPECT_EQ(loaded.bank->bytes[0] & 0xC0, 0x40);
  // Colour 7 has bit 3 clear, so the top two bits of this byte are both zero.
  EXPECT_EQ(loaded.bank->bytes[864] & 0xC0, 0x00);
}

}  // namespace
}  // namespace qa98
