#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/cp932.h"

namespace {

using qa98::Cp932Conversion;
using qa98::Cp932Converter;

const std::string kA = "\x82\xa0";                // あ in Shift-JIS
const std::string kAUtf8 = "\xe3\x81\x82";        // あ in UTF-8
const std::string kReplacement = "\xef\xbf\xbd";  // U+FFFD

TEST(Cp932Converter, ConvertsWholeInputsOrNothingAndStartsAfreshEachTime) {
  struct Case {
    Cp932Conversion conversion;
    std::string input;
    std::optional<std::string> output;
  };
  // One converter per direction serves every case in turn, so a failed conversion must leave
  // nothing behind for the next one.
  const Case cases[] = {
      {Cp932Conversion::toUtf8, "Q" + kA + "\xb1", "Q" + kAUtf8 + "\xef\xbd\xb1"},  // ｱ
      {Cp932Conversion::toUtf8, "\x83", std::nullopt},  // a lead byte cut off
      {Cp932Conversion::toUtf8, kA, kAUtf8},
      {Cp932Conversion::toUtf8, "\x83\x20", std::nullopt},  // a byte that cannot trail
      {Cp932Conversion::toUtf8, "", ""},
      {Cp932Conversion::fromUtf8, "Q" + kAUtf8, "Q" + kA},
      {Cp932Conversion::fromUtf8, "\xf0\x9f\x98\x80", std::nullopt},  // not in code page 932
      {Cp932Conversion::fromUtf8, "\xe3\x81", std::nullopt},          // cut-off UTF-8
      {Cp932Conversion::fromUtf8, kAUtf8, kA},
      {Cp932Conversion::toUtf32LittleEndian, kA, std::string("\x42\x30\x00\x00", 4)},
      {Cp932Conversion::toUtf32LittleEndian, "\x83", std::nullopt},
  };
  Cp932Converter toUtf8(Cp932Conversion::toUtf8);
  Cp932Converter fromUtf8(Cp932Conversion::fromUtf8);
  Cp932Converter toUtf32(Cp932Conversion::toUtf32LittleEndian);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Cp932Converter& converter = c.conversion == Cp932Conversion::toUtf8     ? toUtf8
                                : c.conversion == Cp932Conversion::fromUtf8 ? fromUtf8
                                                                            : toUtf32;
    ASSERT_TRUE(converter.isOpen());
    EXPECT_EQ(converter.convert(c.input), c.output);
  }
}

TEST(Cp932Converter, ReplacesEachBadByteAndGoesOnPastTheOutputBuffer) {
  // Hundreds of characters on each side of the bad bytes: the output comes in several pieces.
  std::string input;
  std::string expected;
  for (int index = 0; index < 300; ++index) {
    input += kA;
    expected += kAUtf8;
  }
  input += "\x83\x20";  // a lead byte the space cannot trail: the lead alone is replaced
  expected += kReplacement + " ";
  for (int index = 0; index < 300; ++index) {
    input += kA;
    expected += kAUtf8;
  }
  input += "\x83";  // cut off at the end
  expected += kReplacement;
  Cp932Converter converter(Cp932Conversion::toUtf8);
  EXPECT_EQ(converter.convertReplacingInvalid(input, kReplacement), expected);
  EXPECT_EQ(converter.convertReplacingInvalid("", kReplacement), "");
}

}  // namespace
