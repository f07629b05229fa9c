// UTF-8 as the source compiler and every escaped message read it, without the C library.

#include "common/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "common/escaped_text.h"

namespace qa98 {
namespace {

// One row holds the input bytes and whether its first character is well formed. It also holds the
// code point, which is checked only when the character is well formed, and the number of bytes the
// decoder consumes.
struct Decoding {
  const char* name;
  std::string bytes;
  bool wellFormed;
  char32_t codePoint;
  std::size_t length;
};

std::ostream& operator<<(std::ostream& out, const Decoding& decoding) {
  return out << decoding.name;
}

class Utf8Decoding : public testing::TestWithParam<Decoding> {};

// The length is checked for malformed input too. For "\xE3\x81" followed by 'A', the decoder
// consumes 2 bytes and stops before the 'A', which is left for the next call.
TEST_P(Utf8Decoding, TakesOneCharacterOrOneMalformedRun) {
  const Utf8Character character = decodeUtf8(GetParam().bytes);
  EXPECT_EQ(character.wellFormed, GetParam().wellFormed);
  if (GetParam().wellFormed) {
    EXPECT_EQ(static_cast<std::uint32_t>(character.codePoint),
              static_cast<std::uint32_t>(GetParam().codePoint));
  }
  EXPECT_EQ(character.length, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Utf8Decoding,
    testing::Values(Decoding{"Ascii", "ab", true, U'a', 1},
                    Decoding{"TwoBytes", "\xC3\xA9x", true, U'é', 2},
                    Decoding{"ThreeBytes", "\xEF\xBC\xB1", true, U'Ｑ', 3},
                    Decoding{"FourBytes", "\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
                    Decoding{"OverlongSlash", "\xC0\xAF", false, 0, 2},
                    Decoding{"OverlongThreeBytes", "\xE0\x80\xAF", false, 0, 3},
                    Decoding{"Surrogate", "\xED\xA0\x80", false, 0, 3},
                    Decoding{"PastTheLastCodePoint", "\xF4\x90\x80\x80", false, 0, 4},
                    Decoding{"CutShort", "\xE3\x81", false, 0, 2},
                    Decoding{"CutByAnotherCharacter",
                             "\xE3\x81"
                             "A",
                             false, 0, 2},
                    Decoding{"LoneContinuationBytes", "\x80\x80\x80\x80\x80", false, 0, 4},
                    Decoding{"NoLeadByte", "\xFF\xFE", false, 0, 1}),
    testing::PrintToStringParamName());

// Surrogates, U+D800 to U+DFFF, are skipped because the decoder reports them as malformed (see the
// Surrogate row). Using ASSERT stops at the first mismatch instead of reporting over a million
// failures.
TEST(Utf8, EveryCodePointWrittenReadsBackAsItself) {
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    std::string bytes;
    appendUtf8(codePoint, bytes);
    const Utf8Character character = decodeUtf8(bytes);
    ASSERT_TRUE(character.wellFormed) << static_cast<std::uint32_t>(codePoint);
    ASSERT_EQ(static_cast<std::uint32_t>(character.codePoint),
              static_cast<std::uint32_t>(codePoint));
    ASSERT_EQ(character.length, bytes.size());
  }
}

// ESC, BEL, DEL, the two-byte control \xC2\x9B and the lone \xFF become backslash escapes. The
// fullwidth letters, the "[2J" text and é pass through unchanged.
TEST(TerminalText, EscapesControlsAndBytesThatAreNotUtf8) {
  EXPECT_EQ(escapedForTerminal("ＱＡ\x1B[2J\x07\x7F\xC2\x9B\xFFé"),
            "ＱＡ\\x1B[2J\\x07\\x7F\\xC2\\x9B\\xFFé");
}

// Escaping already-escaped text changes nothing: the backslash of an existing escape is not
// escaped again.
TEST(TerminalText, EscapingTwiceChangesNothing) {
  const std::string once = escapedForTerminal("\x1B]0;title\x07 \xE3\x81 path/ＱＡ\n");
  EXPECT_EQ(escapedForTerminal(once), once);
}

}  // namespace
}  // namespace qa98
