#include "platform/host/window/window_keys.h"

#include "platform/host/key_codes.h"

namespace qa98 {

namespace {

constexpr std::uint8_t kCodeBackspace = 0x08;
constexpr std::uint8_t kScanBackspace = 0x0E;

WindowKey typed(std::uint8_t code, std::uint8_t scanCode) {
  return {WindowKeyAction::typeKey, code, scanCode};
}

WindowKey hostAction(WindowKeyAction action) {
  return {action, 0, 0};
}

}  // namespace

WindowKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_UP:
      return typed(kCodeUp, kScanUp);
    case SDLK_DOWN:
      return typed(kCodeDown, kScanDown);
    case SDLK_LEFT:
      return typed(kCodeLeft, kScanLeft);
    case SDLK_RIGHT:
      return typed(kCodeRight, kScanRight);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::toggleFullscreen)
                                          : WindowKey{};
      }
      return typed(kCodeReturn, kScanReturn);
    case SDLK_ESCAPE:
      return typed(kCodeEscape, kScanEscape);
    case SDLK_BACKSPACE:
      return typed(kCodeBackspace, kScanBackspace);
    case SDLK_TAB:
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::fastForwardStart)
                                        : WindowKey{};
    case SDLK_F12:
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::saveScreenshot) : WindowKey{};
    case SDLK_c:
      return control ? hostAction(WindowKeyAction::consoleBreak) : WindowKey{};
    default:
      return {};
  }
}

WindowKey translateKeyUp(SDL_Keycode key) {
  return key == SDLK_TAB ? hostAction(WindowKeyAction::fastForwardEnd) : WindowKey{};
}

std::vector<WindowKey> translateTextInput(std::string_view utf8) {
  std::vector<WindowKey> keys;
  for (char character : utf8) {
    const auto code = static_cast<std::uint8_t>(character);
    if (code >= 0x20 && code < 0x7F) keys.push_back(typed(code, scanCodeForCharacter(code)));
  }
  return keys;
}

std::string traceToken(const WindowKey& key) {
  switch (key.code) {
    case kCodeReturn:
      return "ret";
    case kCodeUp:
      return "up";
    case kCodeDown:
      return "down";
    case kCodeRight:
      return "right";
    case kCodeSpace:
      return "space";
    default:
      break;
  }
  if (key.code == kCodeLeft && key.scanCode == kScanLeft) return "left";
  if (key.code == kCodeEscape && key.scanCode == kScanEscape) return "esc";
  // "," and "+" separate the script's keys, so they go as codes.
  if (key.code > 0x20 && key.code < 0x7F && key.code != ',' && key.code != '+') {
    return std::string(1, static_cast<char>(key.code));
  }
  constexpr char kDigits[] = "0123456789abcdef";
  return std::string("0x") + kDigits[key.code >> 4] + kDigits[key.code & 0x0F];
}

}  // namespace qa98
