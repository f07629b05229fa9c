
/*
 * Checks the host input mappings: text, mouse buttons and wheel notches to machine keys, and a key
 * back to its trace token. Each case compares action, character code and scan code against these
 * tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "hosts/host_keys.h"

namespace {

using qa98::host::HostKey;
using qa98::host::KeyAction;

TEST(HostKeys, TextTypesPrintableAsciiWithKeyNumbers) {
  // Seven bytes go in. The three bytes above 0x7F are dropped, so only the four printable ASCII
  // characters become keys, in order.
  const std::vector<HostKey> keys = qa98::host::keysForText("a Z\xE3\x81\x82~");
  ASSERT_EQ(keys.size(), 4u);
  const std::uint8_t codes[] = {'a', ' ', 'Z', '~'};
  const std::uint8_t scanCodes[] = {0x1D, 0x34, 0x29, 0x1A};
  for (std::size_t index = 0; index < keys.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(keys[index].action, KeyAction::typeKey);
    EXPECT_EQ(keys[index].code, codes[index]);
    EXPECT_EQ(keys[index].scanCode, scanCodes[index]);
  }
}

TEST(HostKeys, MouseClicksAreReturnAndTheEscKey) {
  struct Case {
    HostKey key;
    KeyAction action;
    std::uint8_t code;
    std::uint8_t scanCode;
  };
  using qa98::host::MouseButton;
  // Left gives the pair the trace test below names ret, and right the pair it names esc. The
  // middle button types nothing.
  const Case cases[] = {
      {qa98::host::keyForMouseButton(MouseButton::left), KeyAction::typeKey, 0x0D, 0x1C},
      {qa98::host::keyForMouseButton(MouseButton::right), KeyAction::typeKey, 0x1B, 0x00},
      {qa98::host::keyForMouseButton(MouseButton::middle), KeyAction::none, 0, 0},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.code);
    EXPECT_EQ(item.key.action, item.action);
    EXPECT_EQ(item.key.code, item.code);
    EXPECT_EQ(item.key.scanCode, item.scanCode);
  }
}

// The wheel types a cursor key a notch, a few at most for one event, however far it turned.
TEST(HostKeys, TheWheelIsTheCursorKeysAFewAtMostAtOnce) {
  struct Case {
    int notchesUp;
    std::size_t count;
    std::uint8_t code;
    std::uint8_t scanCode;
  };
  // Positive notches give code 0x0B and negative give 0x0A, one key per notch, capped at three.
  // INT_MAX and INT_MIN test the cap at the ends of int, and zero gives no key.
  const Case cases[] = {{1, 1, 0x0B, 0x3A},   {2, 2, 0x0B, 0x3A},       {-1, 1, 0x0A, 0x3D},
                        {-40, 3, 0x0A, 0x3D}, {INT_MAX, 3, 0x0B, 0x3A}, {INT_MIN, 3, 0x0A, 0x3D},
                        {0, 0, 0, 0}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.notchesUp);
    const std::vector<HostKey> keys = qa98::host::keysForWheel(item.notchesUp);
    ASSERT_EQ(keys.size(), item.count);
    for (const HostKey& key : keys) {
      EXPECT_EQ(key.action, KeyAction::typeKey);
      EXPECT_EQ(key.code, item.code);
      EXPECT_EQ(key.scanCode, item.scanCode);
    }
  }
}

TEST(HostKeys, TraceNamesKeysAsTheKeyScriptDoes) {
  struct Case {
    std::uint8_t code;
    std::uint8_t scanCode;
    const char* token;
  };
  // A name is used only when code and scan code both match, so 0x08 is left with scan 0x3B but hex
  // with 0x0E. Comma and plus come out in hex, since they separate keys in a script such as
  // down+ret,esc.
  const Case cases[] = {{0x0D, 0x1C, "ret"},   {0x0B, 0x3A, "up"},    {0x0A, 0x3D, "down"},
                        {0x08, 0x3B, "left"},  {0x0C, 0x3C, "right"}, {0x1B, 0x00, "esc"},
                        {0x20, 0x34, "space"}, {'q', 0x10, "q"},      {',', 0x30, "0x2c"},
                        {'+', 0x26, "0x2b"},   {0x08, 0x0E, "0x08"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.token);
    EXPECT_EQ(qa98::host::traceToken({KeyAction::typeKey, item.code, item.scanCode}), item.token);
  }
}

}  // namespace
