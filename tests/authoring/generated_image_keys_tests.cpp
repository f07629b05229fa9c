// Every qaimg.dat that check passes is unpacked, read with the key check read it with: files
// made by round_trip_fuzz's generator from random captions, unread bytes and patterns.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "authoring/byte_text.h"
#include "authoring/data_check.h"
#include "authoring/data_rekey.h"
#include "authoring/unpacking.h"
#include "formats/data_keys.h"
#include "support/generated_image_file.h"

namespace qa98::authoring {
namespace {

// Three captions, each ended by our CR and followed by two bytes, then pattern bytes, all drawn
// from a few byte values of the file's own, as a fuzzer's inputs often repeat their bytes: the
// generator completes the patterns with zeros. Repeated bytes make other keys find captions
// too, which is what key detection must not be misled by.
std::string randomImageBytes(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> alphabetSize(2, 12);
  std::uniform_int_distribution<int> captionLength(0, 24);
  std::uniform_int_distribution<int> patternLength(0, 200);
  const auto carriageReturn = static_cast<char>(encodeByte(0x0D, kTextKey));
  std::string alphabet;
  for (int size = alphabetSize(random); size > 0; --size) {
    const auto next = static_cast<char>(byte(random));
    if (next != carriageReturn) alphabet += next;
  }
  if (alphabet.empty()) alphabet = "A";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes;
  for (int caption = 0; caption < kCaptionCount; ++caption) {
    for (int length = captionLength(random); length > 0; --length) bytes += alphabet[pick(random)];
    bytes += carriageReturn;
    bytes += alphabet[pick(random)];
    bytes += alphabet[pick(random)];
  }
  for (int length = patternLength(random); length > 0; --length) bytes += alphabet[pick(random)];
  return bytes;
}

TEST(GeneratedImageFiles, EveryFileCheckPassesIsUnpackedWithOurKeys) {
  std::mt19937 random(98);
  int passed = 0;
  for (int attempt = 0; attempt < 400; ++attempt) {
    const std::string stored = test::completedImageFile(randomImageBytes(random));
    ASSERT_FALSE(stored.empty());
    if (hasErrors(checkImageFile(bytesOf(stored), "qaimg.dat"))) continue;
    ++passed;
    Diagnostics diagnostics;
    const auto ours = withOurKeys(stored, true, KeyOptions{}, "qaimg.dat", diagnostics);
    if (!ours) {
      ADD_FAILURE() << "file " << attempt << ": " << formatDiagnostic(diagnostics.front());
      continue;
    }
    EXPECT_TRUE(*ours == stored) << "file " << attempt << " was read with another key";
    EXPECT_TRUE(diagnostics.empty()) << formatDiagnostic(diagnostics.front());
    EXPECT_TRUE(unpackImageFile(bytesOf(*ours), "qaimg.dat", diagnostics).has_value())
        << "file " << attempt;
  }
  EXPECT_GE(passed, 300) << "too few generated files pass check to show anything";
}

}  // namespace
}  // namespace qa98::authoring
