#pragma once
// What the browser's keyboard does in the web page, read from a KeyboardEvent's `key` (the
// layout's meaning of the key, as the window reads SDL's key codes and text input): the same
// keys as in the window (hosts/host_keys.h). The page asks before the browser acts,
// so that a key the reader takes does not also scroll the page or move the focus.

#include <string_view>

#include "hosts/host_keys.h"

namespace qa98::host {

struct BrowserKeyEvent {
  std::string_view key;  // KeyboardEvent.key: "ArrowUp", "Enter", "Escape", "a", " ", …
  bool control = false;
  bool alt = false;
  bool meta = false;
  KeyRepeat repeat = KeyRepeat::first;
  bool composing = false;  // part of an input method's composition
};

struct BrowserKey {
  HostKey key;
  // The page takes the key: the browser's own action for it (scrolling, moving the focus)
  // is prevented. A held Tab is taken without doing anything more.
  bool taken = false;
};

BrowserKey translateBrowserKeyDown(const BrowserKeyEvent& event);
BrowserKey translateBrowserKeyUp(std::string_view key);

}  // namespace qa98::host
