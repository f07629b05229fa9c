/*
 * Maps SDL key presses, key releases and mouse buttons to HostKeys, giving an empty HostKey for
 * anything it does not map. Apart from Ctrl+C, only keys that type no text are mapped here, as
 * printable characters arrive through SDL's text input.
 */
#include "hosts/window/window_keys.h"

namespace qa98::host {

HostKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_UP:
      return upKey();
    case SDLK_DOWN:
      return downKey();
    case SDLK_LEFT:
      return leftKey();
    case SDLK_RIGHT:
      return rightKey();
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Return and keypad Enter type Return unless Alt is held, in which case they toggle
      // fullscreen instead.
      return alt ? hostAction(KeyAction::toggleFullscreen, repeat) : returnKey();
    case SDLK_ESCAPE:
      return escapeKey();
    case SDLK_BACKSPACE:
      return backspaceKey();
    case SDLK_TAB:
      // Pressing Tab starts fast-forward; translateKeyUp ends it when Tab is released.
      return hostAction(KeyAction::fastForwardStart, repeat);
    case SDLK_F9:
      return hostAction(KeyAction::toggleSound, repeat);
    case SDLK_F11:
      return hostAction(KeyAction::toggleFullscreen, repeat);
    case SDLK_F12:
      return hostAction(KeyAction::saveScreenshot, repeat);
    case SDLK_c:
      // Without Control the c key gives nothing here, because the letter comes through text input.
      return control ? hostAction(KeyAction::consoleBreak) : HostKey{};
    default:
      return {};
  }
}

// Tab is the only key whose release means anything.
HostKey translateKeyUp(SDL_Keycode key) {
  return key == SDLK_TAB ? hostAction(KeyAction::fastForwardEnd) : HostKey{};
}

HostKey translateMouseButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return keyForMouseButton(MouseButton::left);
    case SDL_BUTTON_RIGHT:
      return keyForMouseButton(MouseButton::right);
    case SDL_BUTTON_MIDDLE:
      return keyForMouseButton(MouseButton::middle);
    default:
      return {};
  }
}

}  // namespace qa98::host
