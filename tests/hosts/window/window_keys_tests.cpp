/*
 * Checks the host's key table. translateKeyDown takes an SDL key, its modifier mask and whether
 * the press is the first or a repeat, and returns a HostKey. That HostKey either types a code and
 * key number into the machine or names an action for the host to take. translateKeyUp ends the
 * fast-forward on Tab's release, and translateMouseButton maps buttons onto the same codes as the
 * Return and Escape keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/window/window_keys.h"

namespace {

using qa98::host::HostKey;
using qa98::host::KeyAction;
using qa98::host::KeyRepeat;

// One row of the table: the SDL key and modifier mask given in, first press or repeat, and the
// action expected back. code and scanCode are compared only when that action is typeKey, so rows
// for host actions leave them 0.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  KeyRepeat repeat;
  KeyAction action;
  std::uint8_t code;
  std::uint8_t scanCode;
};

// Gives gtest the case's name to print for a failing parameter instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& item) {
  return out << item.name;
}

class WindowKeyDown : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyDown, GivesTheMachineItsCodeAndKeyNumberOrActsForTheHost) {
  const KeyCase& item = GetParam();
  const HostKey key = qa98::host::translateKeyDown(item.key, item.modifiers, item.repeat);
  EXPECT_EQ(key.action, item.action);
  // For host actions the two code fields are not compared, so rows such as F11 or ControlC pass
  // whatever values they hold.
  if (item.action == KeyAction::typeKey) {
    EXPECT_EQ(key.code, item.code);
    EXPECT_EQ(key.scanCode, item.scanCode);
  }
}

constexpr KeyAction kType = KeyAction::typeKey;
constexpr KeyRepeat kFirst = KeyRepeat::first;
constexpr KeyRepeat kRepeated = KeyRepeat::repeated;

// A held Down still types, but the held Tab, F11 and Alt+Enter rows expect none, so holding a
// toggle acts only once. Either Alt turns Return from a typed key into the fullscreen toggle.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyDown,
    testing::Values(
        KeyCase{"Up", SDLK_UP, 0, kFirst, kType, 0x0B, 0x3A},
        KeyCase{"Down", SDLK_DOWN, 0, kFirst, kType, 0x0A, 0x3D},
        KeyCase{"Left", SDLK_LEFT, 0, kFirst, kType, 0x08, 0x3B},
        KeyCase{"Right", SDLK_RIGHT, 0, kFirst, kType, 0x0C, 0x3C},
        KeyCase{"DownHeld", SDLK_DOWN, 0, kRepeated, kType, 0x0A, 0x3D},
        KeyCase{"Return", SDLK_RETURN, 0, kFirst, kType, 0x0D, 0x1C},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, 0, kFirst, kType, 0x0D, 0x1C},
        KeyCase{"Escape", SDLK_ESCAPE, 0, kFirst, kType, 0x1B, 0x00},
        KeyCase{"Backspace", SDLK_BACKSPACE, 0, kFirst, kType, 0x08, 0x0E},
        KeyCase{"ControlC", SDLK_c, KMOD_LCTRL, kFirst, KeyAction::consoleBreak, 0, 0},
        // A plain letter comes as text input, not as a key press.
        KeyCase{"LetterC", SDLK_c, 0, kFirst, KeyAction::none, 0, 0},
        KeyCase{"Tab", SDLK_TAB, 0, kFirst, KeyAction::fastForwardStart, 0, 0},
        KeyCase{"TabHeld", SDLK_TAB, 0, kRepeated, KeyAction::none, 0, 0},
        KeyCase{"F12", SDLK_F12, 0, kFirst, KeyAction::saveScreenshot, 0, 0},
        KeyCase{"F11", SDLK_F11, 0, kFirst, KeyAction::toggleFullscreen, 0, 0},
        KeyCase{"F11Held", SDLK_F11, 0, kRepeated, KeyAction::none, 0, 0},
        KeyCase{"F9", SDLK_F9, 0, kFirst, KeyAction::toggleSound, 0, 0},
        KeyCase{"AltEnter", SDLK_RETURN, KMOD_LALT, kFirst, KeyAction::toggleFullscreen, 0, 0},
        KeyCase{"AltEnterHeld", SDLK_RETURN, KMOD_RALT, kRepeated, KeyAction::none, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Releasing Tab ends what its first press started; releasing any other key, such as Down, gives
// none.
TEST(WindowKeys, TabReleaseEndsTheFastForward) {
  EXPECT_EQ(qa98::host::translateKeyUp(SDLK_TAB).action, KeyAction::fastForwardEnd);
  EXPECT_EQ(qa98::host::translateKeyUp(SDLK_DOWN).action, KeyAction::none);
}

// The left button is Return, the right one ESC (the ESC key, confirmed by its number); the
// others do nothing.
TEST(WindowKeys, MouseButtonsTypeReturnAndTheEscKey) {
  // The left button must give the same code and key number as the Return row of the table, and the
  // right button those of the Escape row.
  const HostKey left = qa98::host::translateMouseButton(SDL_BUTTON_LEFT);
  EXPECT_EQ(left.action, KeyAction::typeKey);
  EXPECT_EQ(left.code, 0x0D);
  EXPECT_EQ(left.scanCode, 0x1C);
  const HostKey right = qa98::host::translateMouseButton(SDL_BUTTON_RIGHT);
  EXPECT_EQ(right.action, KeyAction::typeKey);
  EXPECT_EQ(right.code, 0x1B);
  EXPECT_EQ(right.scanCode, 0x00);
  for (const std::uint8_t other : {SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2}) {
    EXPECT_EQ(qa98::host::translateMouseButton(other).action, KeyAction::none);
  }
}

}  // namespace
