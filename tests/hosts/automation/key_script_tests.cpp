/*
 * Tests parseKeyScript, which splits a key list into groups at commas and into keys at '+'. Each
 * key carries a token, a kind, a character code and a keyboard scan code. Any bad token leaves a
 * non-empty error and no groups at all. A parameterised table pins code and scan code per token,
 * and a sweep of every two-digit hex token checks that none reads zero on the port. Further tests
 * cover splitting, empty input, rejected spellings and the sanitising of the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/automation/key_script.h"

namespace {

using qa98::host::parseKeyScript;
using qa98::host::ScriptedKeyKind;

// One token with the character code and the scan code it must produce.
struct TokenCase {
  const char* token;
  std::uint8_t code;
  std::uint8_t scanCode;
};

class KeyToken : public testing::TestWithParam<TokenCase> {};

// Each token alone must parse to exactly one group holding one character key.
TEST_P(KeyToken, CarriesCodeAndScanCode) {
  const qa98::host::KeyScriptParse parse = parseKeyScript(GetParam().token);
  ASSERT_EQ(parse.error, "");
  ASSERT_EQ(parse.script.groups.size(), 1u);
  ASSERT_EQ(parse.script.groups[0].size(), 1u);
  const qa98::host::ScriptedKey& key = parse.script.groups[0][0];
  EXPECT_EQ(key.kind, ScriptedKeyKind::character);
  EXPECT_EQ(key.code, GetParam().code);
  EXPECT_EQ(key.scanCode, GetParam().scanCode);
}

// The table shows that "esc" alone has scan code 0x00, while "esc-code", "0x1b" and bytes without
// a key of their own get 0x62. Hex tokens that match a named key take that key's scan code, as
// 0x0d does with 0x1C.
INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyToken,
    testing::Values(TokenCase{"ret", 0x0D, 0x1C}, TokenCase{"up", 0x0B, 0x3A},
                    TokenCase{"down", 0x0A, 0x3D}, TokenCase{"left", 0x08, 0x3B},
                    TokenCase{"right", 0x0C, 0x3C}, TokenCase{"esc", 0x1B, 0x00},
                    TokenCase{"esc-code", 0x1B, 0x62}, TokenCase{"space", 0x20, 0x34},
                    TokenCase{"a", 'a', 0x1D}, TokenCase{"Q", 'Q', 0x10}, TokenCase{"1", '1', 0x01},
                    TokenCase{"0", '0', 0x0A}, TokenCase{"0x2c", ',', 0x30},
                    TokenCase{"0x2B", '+', 0x26}, TokenCase{"0x0d", 0x0D, 0x1C},
                    TokenCase{"0x1b", 0x1B, 0x62}, TokenCase{"0x00", 0x00, 0x62},
                    TokenCase{"0xb1", 0xB1, 0x62}),
    [](const testing::TestParamInfo<TokenCase>& info) {
      // Builds a gtest test name, which allows only letters, digits and underscores. Other
      // characters become '_', and the index keeps names unique, so "esc-code" becomes
      // "esc_code_6".
      std::string name;
      for (const char* c = info.param.token; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name + "_" + std::to_string(info.index);
    });

TEST(KeyScript, NoEscapeByteButTheEscKeyReadsZeroOnThePort) {
  // Every byte written as "0x" plus two lower-case digits must parse, and none may get scan code
  // 0. Only the "esc" token reads 0 on the port.
  for (int code = 0; code < 256; ++code) {
    char token[8];
    // The longest token, "0xff" plus its terminator, is 5 bytes, well inside the buffer.
    std::snprintf(token, sizeof token, "0x%02x", code);
    const qa98::host::KeyScriptParse parse = parseKeyScript(token);
    ASSERT_EQ(parse.error, "") << token;
    EXPECT_NE(parse.script.groups[0][0].scanCode, 0) << token;
  }
}

TEST(KeyScript, SplitsGroupsAtCommasAndKeysAtPlus) {
  // "ctrl-c" forms a console-break key rather than a character key, and "0x2c" gives ','.
  const qa98::host::KeyScriptParse parse = parseKeyScript("down,esc+down,ctrl-c,x+0x2c+ret");
  ASSERT_EQ(parse.error, "");
  const auto& groups = parse.script.groups;
  ASSERT_EQ(groups.size(), 4u);
  ASSERT_EQ(groups[0].size(), 1u);
  EXPECT_EQ(groups[0][0].token, "down");
  ASSERT_EQ(groups[1].size(), 2u);
  EXPECT_EQ(groups[1][0].token, "esc");
  EXPECT_EQ(groups[1][1].token, "down");
  ASSERT_EQ(groups[2].size(), 1u);
  EXPECT_EQ(groups[2][0].kind, ScriptedKeyKind::consoleBreak);
  ASSERT_EQ(groups[3].size(), 3u);
  EXPECT_EQ(groups[3][1].code, ',');
  EXPECT_EQ(groups[3][2].code, 0x0D);
}

// An empty list is valid and gives zero groups, unlike "ret," whose empty trailing group is an
// error.
TEST(KeyScript, EmptyListTypesNothing) {
  const qa98::host::KeyScriptParse parse = parseKeyScript("");
  EXPECT_EQ(parse.error, "");
  EXPECT_TRUE(parse.script.groups.empty());
}

TEST(KeyScript, RejectsUnknownAndEmptyTokens) {
  // Case matters ("ESC"), a hex token needs exactly two hex digits, and unknown words, control
  // bytes and non-ASCII bytes are all rejected.
  for (const char* list : {"enter", "ret,", ",ret", "ret,,down", "ret+", "+", "ESC", "0x", "0x1",
                           "0x123", "0xg1", "ab", "ctrl-x", "\x01", "\x7f", "\xe3\x81\x82"}) {
    SCOPED_TRACE(list);
    const qa98::host::KeyScriptParse parse = parseKeyScript(list);
    EXPECT_NE(parse.error, "");
    EXPECT_TRUE(parse.script.groups.empty());
  }
}

TEST(KeyScript, ErrorNamesTheTokenWithoutControlBytes) {
  // The ESC byte inside the bad token shows as '?' in the message.
  const qa98::host::KeyScriptParse parse = parseKeyScript("ret,bo\x1bgus");
  EXPECT_NE(parse.error.find("bo?gus"), std::string::npos) << parse.error;
}

}  // namespace
