/*
 * Checks that the window host's SDL key translation and the web page's browser key translation
 * agree. For every pair, on first press and held, the action, code and scan code must match, and
 * Tab's release must give the same action in both.
 */
#include <gtest/gtest.h>

#include "hosts/web/browser_keys.h"
#include "hosts/window/window_keys.h"

namespace {

using qa98::host::HostKey;
using qa98::host::KeyRepeat;

// The same key does the same in the window and in the web page: the same action, code and
// key number, first press and held.
TEST(WindowAndPageKeys, AreTheSame) {
  struct Case {
    SDL_Keycode window;
    const char* page;
    bool control;
  };
  const Case cases[] = {
      {SDLK_UP, "ArrowUp", false},
      {SDLK_DOWN, "ArrowDown", false},
      {SDLK_LEFT, "ArrowLeft", false},
      {SDLK_RIGHT, "ArrowRight", false},
      {SDLK_RETURN, "Enter", false},
      {SDLK_ESCAPE, "Escape", false},
      {SDLK_BACKSPACE, "Backspace", false},
      {SDLK_TAB, "Tab", false},
      {SDLK_F9, "F9", false},
      {SDLK_c, "c", true},
  };
  for (const Case& item : cases) {
    for (const KeyRepeat repeat : {KeyRepeat::first, KeyRepeat::repeated}) {
      SCOPED_TRACE(item.page);
      // Control is given as left Control on the SDL side and as the event's control flag on the
      // page side, so the Ctrl+C row is compared through both paths.
      const HostKey window =
          qa98::host::translateKeyDown(item.window, item.control ? KMOD_LCTRL : KMOD_NONE, repeat);
      qa98::host::BrowserKeyEvent event{item.page};
      event.control = item.control;
      event.repeat = repeat;
      const HostKey page = qa98::host::translateBrowserKeyDown(event).key;
      EXPECT_EQ(page.action, window.action);
      EXPECT_EQ(page.code, window.code);
      EXPECT_EQ(page.scanCode, window.scanCode);
    }
  }
  EXPECT_EQ(qa98::host::translateBrowserKeyUp("Tab").key.action,
            qa98::host::translateKeyUp(SDLK_TAB).action);
}

}  // namespace
