#include "hosts/web/browser_keys.h"

#include <vector>

namespace qa98::host {

namespace {

BrowserKey taken(HostKey key) {
  return {key, true};
}

// The key a named (non-character) key of the browser stands for.
BrowserKey namedKey(const BrowserKeyEvent& event) {
  const std::string_view key = event.key;
  if (key == "ArrowUp") return taken(upKey());
  if (key == "ArrowDown") return taken(downKey());
  if (key == "ArrowLeft") return taken(leftKey());
  if (key == "ArrowRight") return taken(rightKey());
  if (key == "Enter") {
    return taken(event.alt ? hostAction(KeyAction::toggleFullscreen, event.repeat) : returnKey());
  }
  if (key == "Escape") return taken(escapeKey());
  if (key == "Backspace") return taken(backspaceKey());
  if (key == "Tab") return taken(hostAction(KeyAction::fastForwardStart, event.repeat));
  if (key == "F9") return taken(hostAction(KeyAction::toggleSound, event.repeat));
  return {};
}

}  // namespace

BrowserKey translateBrowserKeyDown(const BrowserKeyEvent& event) {
  if (event.composing) return {};
  if (event.control && !event.alt && !event.meta && (event.key == "c" || event.key == "C")) {
    return taken(hostAction(KeyAction::consoleBreak));
  }
  // The browser's own shortcuts stay the browser's.
  if (event.control || event.meta) return {};
  if (event.key.size() == 1) {
    // A character key types its character, as the window's text input does.
    const std::vector<HostKey> keys = keysForText(event.key);
    if (event.alt || keys.size() != 1) return {};
    return taken(keys.front());
  }
  return namedKey(event);
}

BrowserKey translateBrowserKeyUp(std::string_view key) {
  return key == "Tab" ? taken(hostAction(KeyAction::fastForwardEnd)) : BrowserKey{};
}

}  // namespace qa98::host
