/*
 * Tests WavWriter, which writes a 44-byte RIFF header followed by 16-bit little-endian mono PCM.
 * The header is kept correct after each append, so the file can be read while the writer is still
 * open. A sample limit given to the constructor closes the writer once reached. A failed open puts
 * the path in the error and leaves append refusing. littleEndianAt reads header fields and samples
 * back from the raw bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/audio/wav_writer.h"
#include "support/test_support.h"

namespace {

using qa98::host::WavWriter;

// Builds the value from the highest-addressed byte down, shifting left each time, so the bytes
// 0x34 0x12 give 0x1234. A count of at most 4 fits in uint32.
std::uint32_t littleEndianAt(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int index = count - 1; index >= 0; --index) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(index)]);
  }
  return value;
}

TEST(WavWriter, FileIsCompleteAfterEveryAppend) {
  qa98::test::TemporaryDirectory directory;
  const auto path = directory.path() / "out.wav";
  WavWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(path, 44100, error)) << error;

  const std::vector<std::int16_t> first = {1, -1, 0x1234};
  const std::vector<std::int16_t> second = {-32768, 32767};
  std::vector<std::int16_t> all;
  // Appends two batches and checks the whole file after each one.
  for (const auto* batch : {&first, &second}) {
    ASSERT_TRUE(writer.append(*batch));
    all.insert(all.end(), batch->begin(), batch->end());
    // Read while the writer is still open: a run that ends now leaves a valid file.
    const std::string bytes = qa98::test::readWholeFile(path);
    ASSERT_EQ(bytes.size(), 44 + 2 * all.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size excludes the 4-byte tag and the 4-byte size field itself.
    EXPECT_EQ(littleEndianAt(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndianAt(bytes, 16, 4), 16u);
    EXPECT_EQ(littleEndianAt(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(littleEndianAt(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(littleEndianAt(bytes, 24, 4), 44100u);
    // Byte rate is 44100 samples × 2 bytes = 88200. Block align is 2, and bits per sample is 16.
    EXPECT_EQ(littleEndianAt(bytes, 28, 4), 88200u);
    EXPECT_EQ(littleEndianAt(bytes, 32, 2), 2u);
    EXPECT_EQ(littleEndianAt(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(littleEndianAt(bytes, 40, 4), 2 * all.size());
    for (std::size_t index = 0; index < all.size(); ++index) {
      // Casting back to int16 makes 0x8000 compare equal to -32768.
      EXPECT_EQ(static_cast<std::int16_t>(littleEndianAt(bytes, 44 + 2 * index, 2)), all[index]);
    }
  }
}

TEST(WavWriter, StopsAtItsLimitWithACompleteFileAndTakesNothingMore) {
  qa98::test::TemporaryDirectory directory;
  const auto path = directory.path() / "out.wav";
  // The limit here is 4 samples.
  WavWriter writer(4);
  std::string error;
  ASSERT_TRUE(writer.open(path, 8000, error)) << error;
  EXPECT_TRUE(writer.append(std::vector<std::int16_t>{1, 2, 3}));
  // The writer already holds three samples, so this batch overflows the limit. It returns false,
  // keeps sample 4, drops 5 and closes the writer.
  EXPECT_FALSE(writer.append(std::vector<std::int16_t>{4, 5}));
  EXPECT_TRUE(writer.reachedLimit());
  EXPECT_FALSE(writer.isOpen());
  EXPECT_FALSE(writer.append(std::vector<std::int16_t>{6}));
  const std::string bytes = qa98::test::readWholeFile(path);
  // The file holds 4 samples × 2 bytes after the header.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(littleEndianAt(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(littleEndianAt(bytes, 40, 4), 8u);
  // Byte offset 44 + 6 is the fourth sample, the one that still fit.
  EXPECT_EQ(littleEndianAt(bytes, 44 + 6, 2), 4u);
}

TEST(WavWriter, UnwritablePathIsNamedInTheError) {
  qa98::test::TemporaryDirectory directory;
  // The parent directory "missing" does not exist, so open must fail.
  const auto path = directory.path() / "missing" / "out.wav";
  WavWriter writer;
  std::string error;
  EXPECT_FALSE(writer.open(path, 44100, error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_FALSE(writer.append(std::vector<std::int16_t>{1, 2}));
}

}  // namespace
