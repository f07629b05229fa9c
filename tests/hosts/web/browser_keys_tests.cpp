/*
 * Checks how browser key events become machine keys through translateBrowserKeyDown and
 * translateBrowserKeyUp. Each event gives a BrowserKey: taken says whether the page keeps the key
 * from the browser, and key holds an action with a character code and a scan code. Each table row
 * differs from a plain press in one way, set by a small helper, and runs as its own named test.
 * The rows cover keys the machine types, the host's own actions and keys left to the browser, on
 * first press and held.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/web/browser_keys.h"

namespace {

using qa98::host::BrowserKeyEvent;
using qa98::host::KeyAction;
using qa98::host::KeyRepeat;

// One table row. Each name becomes a test name, so names must be unique. Rows that produce no
// typed key expect a code and scan code of zero.
struct KeyCase {
  const char* name;
  BrowserKeyEvent event;
  bool taken;
  KeyAction action;
  std::uint8_t code;
  std::uint8_t scanCode;
};

// Printing a row by its name keeps gtest's messages short; without this, gtest would print the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& item) {
  return out << item.name;
}

class BrowserKeyDown : public testing::TestWithParam<KeyCase> {};

// All four outputs are compared, so a row fails if the right action comes with a stray code. Left
// and Backspace share code 0x08 and differ only in scan code.
TEST_P(BrowserKeyDown, TypesWhatTheWindowTypesAndLeavesTheBrowserItsShortcuts) {
  const KeyCase& item = GetParam();
  const qa98::host::BrowserKey key = qa98::host::translateBrowserKeyDown(item.event);
  EXPECT_EQ(key.taken, item.taken);
  EXPECT_EQ(key.key.action, item.action);
  EXPECT_EQ(key.key.code, item.code);
  EXPECT_EQ(key.key.scanCode, item.scanCode);
}

constexpr KeyAction kType = KeyAction::typeKey;
constexpr KeyAction kNone = KeyAction::none;

// Each helper starts from an event that holds only the key string and BrowserKeyEvent's defaults,
// then sets at most one field.
BrowserKeyEvent plain(const char* key) {
  return {key};
}

// Held arrows still type. Held Tab and F9 are taken but give no action, so a held key does not
// restart what its first press began.
BrowserKeyEvent held(const char* key) {
  BrowserKeyEvent event{key};
  event.repeat = KeyRepeat::repeated;
  return event;
}

BrowserKeyEvent withControl(const char* key) {
  BrowserKeyEvent event{key};
  event.control = true;
  return event;
}

BrowserKeyEvent withAlt(const char* key) {
  BrowserKeyEvent event{key};
  event.alt = true;
  return event;
}

// While text is being composed even Enter is left to the browser, as the Composing row expects.
BrowserKeyEvent composing(const char* key) {
  BrowserKeyEvent event{key};
  event.composing = true;
  return event;
}

// The lambda names each instantiated test after its row's name, so a failure reads as, for
// example, Keys/BrowserKeyDown.TabHeld.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyDown,
    testing::Values(KeyCase{"Up", plain("ArrowUp"), true, kType, 0x0B, 0x3A},
                    KeyCase{"Down", plain("ArrowDown"), true, kType, 0x0A, 0x3D},
                    KeyCase{"Left", plain("ArrowLeft"), true, kType, 0x08, 0x3B},
                    KeyCase{"Right", plain("ArrowRight"), true, kType, 0x0C, 0x3C},
                    KeyCase{"DownHeld", held("ArrowDown"), true, kType, 0x0A, 0x3D},
                    KeyCase{"Return", plain("Enter"), true, kType, 0x0D, 0x1C},
                    KeyCase{"Escape", plain("Escape"), true, kType, 0x1B, 0x00},
                    KeyCase{"Backspace", plain("Backspace"), true, kType, 0x08, 0x0E},
                    KeyCase{"Space", plain(" "), true, kType, 0x20, 0x34},
                    KeyCase{"LetterA", plain("a"), true, kType, 'a', 0x1D},
                    KeyCase{"Comma", plain(","), true, kType, ',', 0x30},
                    KeyCase{"Tilde", plain("~"), true, kType, '~', 0x1A},
                    KeyCase{"ControlC", withControl("c"), true, KeyAction::consoleBreak, 0, 0},
                    KeyCase{"Tab", plain("Tab"), true, KeyAction::fastForwardStart, 0, 0},
                    // A held Tab's repeats are taken (no focus moves) but do nothing more.
                    KeyCase{"TabHeld", held("Tab"), true, kNone, 0, 0},
                    KeyCase{"AltEnter", withAlt("Enter"), true, KeyAction::toggleFullscreen, 0, 0},
                    KeyCase{"F9", plain("F9"), true, KeyAction::toggleSound, 0, 0},
                    KeyCase{"F9Held", held("F9"), true, kNone, 0, 0},
                    // The browser's own keys and shortcuts stay the browser's.
                    KeyCase{"ControlR", withControl("r"), false, kNone, 0, 0},
                    KeyCase{"F5", plain("F5"), false, kNone, 0, 0},
                    KeyCase{"F12", plain("F12"), false, kNone, 0, 0},
                    KeyCase{"Shift", plain("Shift"), false, kNone, 0, 0},
                    KeyCase{"AltLetter", withAlt("a"), false, kNone, 0, 0},
                    KeyCase{"NotAscii", plain("\xC3\xA9"), false, kNone, 0, 0},
                    KeyCase{"Composing", composing("Enter"), false, kNone, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Only Tab's release is taken, and it ends the fast-forward that Tab's press started. An arrow's
// release goes back to the browser.
TEST(BrowserKeys, TabReleaseEndsTheFastForward) {
  const qa98::host::BrowserKey tab = qa98::host::translateBrowserKeyUp("Tab");
  EXPECT_TRUE(tab.taken);
  EXPECT_EQ(tab.key.action, KeyAction::fastForwardEnd);
  EXPECT_FALSE(qa98::host::translateBrowserKeyUp("ArrowDown").taken);
}

}  // namespace
