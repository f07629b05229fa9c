#include <gtest/gtest.h>
#include <iconv.h>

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
  const Cp932Converter toUtf8(Cp932Conversion::toUtf8);
  const Cp932Converter fromUtf8(Cp932Conversion::fromUtf8);
  const Cp932Converter toUtf32(Cp932Conversion::toUtf32LittleEndian);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Cp932Converter& converter = c.conversion == Cp932Conversion::toUtf8     ? toUtf8
                                      : c.conversion == Cp932Conversion::fromUtf8 ? fromUtf8
                                                                                  : toUtf32;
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
  const Cp932Converter converter(Cp932Conversion::toUtf8);
  EXPECT_EQ(converter.convertReplacingInvalid(input, kReplacement), expected);
  EXPECT_EQ(converter.convertReplacingInvalid("", kReplacement), "");
}

// The rows that other C libraries read differently or not at all: NEC's row 13, the IBM rows
// and NEC's copies of them, and the characters that more than one pair stands for, which are
// written as one pair only.
TEST(Cp932Converter, ReadsAndWritesTheNecAndIbmRowsAsCodePage932Does) {
  struct Case {
    const char* name;
    std::string shiftJis;
    std::string utf8;
  };
  const Case readings[] = {
      {"circled one, NEC row 13", "\x87\x40", "\xe2\x91\xa0"},
      {"NEC's copy of an IBM kanji", "\xed\x40", "\xe7\xba\x8a"},
      {"small roman one, IBM row", "\xfa\x40", "\xe2\x85\xb0"},
      {"NEC's copy of small roman one", "\xee\xef", "\xe2\x85\xb0"},
      {"fullwidth reverse solidus", "\x81\x5f", "\xef\xbc\xbc"},
      {"fullwidth tilde", "\x81\x60", "\xef\xbd\x9e"},
      {"approximately equal, row 2", "\x81\xe0", "\xe2\x89\x92"},
      {"approximately equal, NEC row 13", "\x87\x90", "\xe2\x89\x92"},
      {"backslash and tilde as ASCII", "\\~", "\\~"},
  };
  const Cp932Converter toUtf8(Cp932Conversion::toUtf8);
  for (const Case& item : readings) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(toUtf8.convert(item.shiftJis), item.utf8);
  }
  const Case writings[] = {
      {"small roman one goes to the IBM row", "\xfa\x40", "\xe2\x85\xb0"},
      {"approximately equal goes to row 2", "\x81\xe0", "\xe2\x89\x92"},
      {"circled one stays in NEC row 13", "\x87\x40", "\xe2\x91\xa0"},
  };
  const Cp932Converter fromUtf8(Cp932Conversion::fromUtf8);
  for (const Case& item : writings) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(fromUtf8.convert(item.utf8), item.shiftJis);
  }
}

// The table is generated from glibc's iconv; reading it must give what iconv gives for every
// byte and every pair, and writing back every character that it reads.
TEST(Cp932Converter, AgreesWithTheCLibraryOnEveryCode) {
  const iconv_t reader = iconv_open("UTF-8", "CP932");
  const iconv_t writer = iconv_open("CP932", "UTF-8");
  ASSERT_NE(reader, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  ASSERT_NE(writer, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  const auto libraryConvert = [](iconv_t descriptor,
                                 const std::string& input) -> std::optional<std::string> {
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    std::string output(16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
  };
  const Cp932Converter toUtf8(Cp932Conversion::toUtf8);
  const Cp932Converter fromUtf8(Cp932Conversion::fromUtf8);
  int differences = 0;
  for (int first = 0; first < 256 && differences < 10; ++first) {
    for (int second = -1; second < 256 && differences < 10; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      const std::optional<std::string> expected = libraryConvert(reader, bytes);
      const std::optional<std::string> read = toUtf8.convert(bytes);
      if (read != expected) {
        ADD_FAILURE() << "reading " << std::hex << first << " " << second;
        ++differences;
      }
      if (read && libraryConvert(writer, *read) != fromUtf8.convert(*read)) {
        ADD_FAILURE() << "writing back " << std::hex << first << " " << second;
        ++differences;
      }
    }
  }
  iconv_close(reader);
  iconv_close(writer);
}

}  // namespace
