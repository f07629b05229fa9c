#include "support/fixture_data.h"

#include "formats/image_format.h"
#include "formats/text_format.h"
#include "support/test_support.h"

namespace qa98::test {

const std::vector<std::string>& fixtureLines() {
  // The title is "あ set" (Shift-JIS); the question mixes letters, a space and a double-byte
  // character (two bytes, two clicks).
  static const std::vector<std::string> lines = {"\x82\xa0 set", "ab c\x82\xa2", "", "", "", "/",
                                                 "xy z"};
  return lines;
}

std::vector<std::string> fixtureTypedLines() {
  const std::vector<std::string>& lines = fixtureLines();
  return {lines[1], lines[2], lines[3], lines[4], lines[6]};
}

void writeFixtureData(const std::filesystem::path& directory) {
  writeWholeFile(directory / "qatxt.1", encodeTextFile(fixtureLines()));
  // Diagonal stripes in all sixteen colours, shifted for each pattern.
  PortraitSet portraits{};
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    for (int y = 0; y < kPortraitSide; ++y) {
      for (int x = 0; x < kPortraitSide; ++x) {
        portraits[pattern][y * kPortraitSide + x] =
            static_cast<std::uint8_t>((x / 3 + y / 3 + pattern) % kColourCount);
      }
    }
  }
  writeWholeFile(directory / "qaimg.dat", encodeImageFile({"QA WINDOW", "Q", "A"}, portraits));
}

}  // namespace qa98::test
