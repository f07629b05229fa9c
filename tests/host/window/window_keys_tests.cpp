/*
 * Tests the window host's input translation. translateKeyDown maps an SDL keycode, a modifier mask
 * and a first-or-repeated flag to either a machine key (character code plus key number) or a host
 * action such as fast-forward, screenshot, fullscreen or sound. translateKeyUp,
 * translateTextInput, translateMouseButton and translateWheel cover the other event kinds, and
 * traceToken names a typed key for the trace. Printable characters reach the machine through text
 * input rather than key presses. The key-down table is a parameterised suite named by each case's
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/window/window_keys.h"

namespace {

using qa98::host::KeyRepeat;
using qa98::host::WindowKey;
using qa98::host::WindowKeyAction;

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  KeyRepeat repeat;
  WindowKeyAction action;
  std::uint8_t code;
  std::uint8_t scanCode;
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const KeyCase& item) {
  return out << item.name;
}

class WindowKeyDown : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyDown, GivesTheMachineItsCodeAndKeyNumberOrActsForTheHost) {
  const KeyCase& item = GetParam();
  const WindowKey key = qa98::host::translateKeyDown(item.key, item.modifiers, item.repeat);
  EXPECT_EQ(key.action, item.action);
  // Code and key number are checked only when the case types a key; the host actions carry zeros
  // that are not compared.
  if (item.action == WindowKeyAction::typeKey) {
    EXPECT_EQ(key.code, item.code);
    EXPECT_EQ(key.scanCode, item.scanCode);
  }
}

constexpr WindowKeyAction kType = WindowKeyAction::typeKey;
constexpr KeyRepeat kFirst = KeyRepeat::first;
constexpr KeyRepeat kRepeated = KeyRepeat::repeated;

// Held cursor keys repeat, but a held Tab, F11 or Alt+Enter does nothing, so holding them does not
// toggle again. Alt+Enter with either Alt key is fullscreen, not Return. Ctrl+C is the console
// break.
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
        KeyCase{"ControlC", SDLK_c, KMOD_LCTRL, kFirst, WindowKeyAction::consoleBreak, 0, 0},
        // A plain letter comes as text input, not as a key press.
        KeyCase{"LetterC", SDLK_c, 0, kFirst, WindowKeyAction::none, 0, 0},
        KeyCase{"Tab", SDLK_TAB, 0, kFirst, WindowKeyAction::fastForwardStart, 0, 0},
        KeyCase{"TabHeld", SDLK_TAB, 0, kRepeated, WindowKeyAction::none, 0, 0},
        KeyCase{"F12", SDLK_F12, 0, kFirst, WindowKeyAction::saveScreenshot, 0, 0},
        KeyCase{"F11", SDLK_F11, 0, kFirst, WindowKeyAction::toggleFullscreen, 0, 0},
        KeyCase{"F11Held", SDLK_F11, 0, kRepeated, WindowKeyAction::none, 0, 0},
        KeyCase{"F9", SDLK_F9, 0, kFirst, WindowKeyAction::toggleSound, 0, 0},
        KeyCase{"AltEnter", SDLK_RETURN, KMOD_LALT, kFirst, WindowKeyAction::toggleFullscreen, 0,
                0},
        KeyCase{"AltEnterHeld", SDLK_RETURN, KMOD_RALT, kRepeated, WindowKeyAction::none, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Tab starts fast-forward on press and ends it on release; other releases do nothing.
TEST(WindowKeys, TabReleaseEndsTheFastForward) {
  EXPECT_EQ(qa98::host::translateKeyUp(SDLK_TAB).action, WindowKeyAction::fastForwardEnd);
  EXPECT_EQ(qa98::host::translateKeyUp(SDLK_DOWN).action, WindowKeyAction::none);
}

TEST(WindowKeys, TextInputTypesPrintableAsciiWithKeyNumbers) {
  // Only printable ASCII is typed: the three-byte あ is skipped, so five characters yield four
  // keys, each with its own key number.
  const std::vector<WindowKey> keys = qa98::host::translateTextInput("a Z\xE3\x81\x82~");
  ASSERT_EQ(keys.size(), 4u);
  const std::uint8_t codes[] = {'a', ' ', 'Z', '~'};
  const std::uint8_t scanCodes[] = {0x1D, 0x34, 0x29, 0x1A};
  for (std::size_t index = 0; index < keys.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(keys[index].action, WindowKeyAction::typeKey);
    EXPECT_EQ(keys[index].code, codes[index]);
    EXPECT_EQ(keys[index].scanCode, scanCodes[index]);
  }
}

// The mouse types keys of the machine: the left button Return, the right one ESC (the ESC
// key, confirmed by its number), the wheel the cursor keys, a few at most for one turn.
TEST(WindowKeys, MouseButtonsAndWheelTypeKeys) {
  const WindowKey left = qa98::host::translateMouseButton(SDL_BUTTON_LEFT);
  EXPECT_EQ(left.action, WindowKeyAction::typeKey);
  EXPECT_EQ(left.code, 0x0D);
  EXPECT_EQ(left.scanCode, 0x1C);
  const WindowKey right = qa98::host::translateMouseButton(SDL_BUTTON_RIGHT);
  EXPECT_EQ(right.code, 0x1B);
  EXPECT_EQ(right.scanCode, 0x00);
  EXPECT_EQ(qa98::host::translateMouseButton(SDL_BUTTON_MIDDLE).action, WindowKeyAction::none);

  // Positive amounts type Up and negative ones Down, one key per step up to three keys, so -40
  // gives three. Zero gives none.
  const std::vector<WindowKey> up = qa98::host::translateWheel(2);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0].code, 0x0B);
  EXPECT_EQ(up[0].scanCode, 0x3A);
  const std::vector<WindowKey> down = qa98::host::translateWheel(-1);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].code, 0x0A);
  EXPECT_EQ(qa98::host::translateWheel(-40).size(), 3u);
  EXPECT_TRUE(qa98::host::translateWheel(0).empty());
}

// The cursor keys, Return, ESC and space have names, a letter is its own token, and other keys are
// written in hex. Both 0x08 cases share the same code, but key number 0x3B traces as "left" while
// 0x0E traces as "0x08".
TEST(WindowKeys, TraceNamesKeysAsTheKeyScriptDoes) {
  struct Case {
    std::uint8_t code;
    std::uint8_t scanCode;
    const char* token;
  };
  const Case cases[] = {{0x0D, 0x1C, "ret"},   {0x0B, 0x3A, "up"},    {0x0A, 0x3D, "down"},
                        {0x08, 0x3B, "left"},  {0x0C, 0x3C, "right"}, {0x1B, 0x00, "esc"},
                        {0x20, 0x34, "space"}, {'q', 0x10, "q"},      {',', 0x30, "0x2c"},
                        {'+', 0x26, "0x2b"},   {0x08, 0x0E, "0x08"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.token);
    EXPECT_EQ(qa98::host::traceToken({WindowKeyAction::typeKey, item.code, item.scanCode}),
              item.token);
  }
}

}  // namespace
