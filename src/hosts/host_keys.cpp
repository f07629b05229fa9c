/*
 * Builds HostKey values: typedKey and hostAction make the two kinds, and each named key pairs a
 * code with its key number. Text, mouse buttons and the wheel become typed keys. traceToken goes
 * the other way, naming a key as the --keys script does, so traces of real and scripted keys
 * match.
 */
#include "hosts/host_keys.h"

#include <algorithm>

#include "machine/key_codes.h"

namespace qa98::host {

HostKey typedKey(std::uint8_t code, std::uint8_t scanCode) {
  return {KeyAction::typeKey, code, scanCode};
}

HostKey hostAction(KeyAction action, KeyRepeat repeat) {
  // A repeat gives a default HostKey, whose action is none, so a held host key acts once.
  return repeat == KeyRepeat::first ? HostKey{action, 0, 0} : HostKey{};
}

HostKey upKey() {
  return typedKey(pc98::kCodeUp, pc98::kScanUp);
}

HostKey downKey() {
  return typedKey(pc98::kCodeDown, pc98::kScanDown);
}

HostKey leftKey() {
  return typedKey(pc98::kCodeLeft, pc98::kScanLeft);
}

HostKey rightKey() {
  return typedKey(pc98::kCodeRight, pc98::kScanRight);
}

HostKey returnKey() {
  return typedKey(pc98::kCodeReturn, pc98::kScanReturn);
}

HostKey escapeKey() {
  return typedKey(pc98::kCodeEscape, pc98::kScanEscape);
}

HostKey backspaceKey() {
  return typedKey(pc98::kCodeBackspace, pc98::kScanBackspace);
}

std::vector<HostKey> keysForText(std::string_view utf8) {
  std::vector<HostKey> keys;
  for (char character : utf8) {
    const auto code = static_cast<std::uint8_t>(character);
    // Only 0x20 to 0x7E pass. Every byte of a multibyte UTF-8 character is 0x80 or above, so such
    // characters drop out whole.
    if (code >= 0x20 && code < 0x7F)
      keys.push_back(typedKey(code, pc98::scanCodeForCharacter(code)));
  }
  return keys;
}

HostKey keyForMouseButton(MouseButton button) {
  switch (button) {
    case MouseButton::left:
      return returnKey();
    case MouseButton::right:
      return escapeKey();
    case MouseButton::middle:
      break;
  }
  // The middle button, and any value outside the enum, gives a key with action none.
  return {};
}

std::vector<HostKey> keysForWheel(int notchesUp) {
  // Clamped before the sign is dropped: any int may come from the outside.
  const int bounded = std::clamp(notchesUp, -kMostWheelKeys, kMostWheelKeys);
  return std::vector<HostKey>(static_cast<std::size_t>(bounded < 0 ? -bounded : bounded),
                              bounded > 0 ? upKey() : downKey());
}

std::string traceToken(const HostKey& key) {
  switch (key.code) {
    case pc98::kCodeReturn:
      return "ret";
    case pc98::kCodeUp:
      return "up";
    case pc98::kCodeDown:
      return "down";
    case pc98::kCodeRight:
      return "right";
    case pc98::kCodeSpace:
      return "space";
    default:
      break;
  }
  // Left and ESC are named only with their own key numbers; the same code from another key falls
  // through to a character or 0xNN.
  if (key.code == pc98::kCodeLeft && key.scanCode == pc98::kScanLeft) return "left";
  if (key.code == pc98::kCodeEscape && key.scanCode == pc98::kScanEscape) return "esc";
  // "," and "+" separate the script's keys, so they go as codes.
  if (key.code > 0x20 && key.code < 0x7F && key.code != ',' && key.code != '+') {
    return std::string(1, static_cast<char>(key.code));
  }
  constexpr char kDigits[] = "0123456789abcdef";
  // Two lowercase hex digits, as code 0x2C (a comma) gives 0x2c.
  return std::string("0x") + kDigits[key.code >> 4] + kDigits[key.code & 0x0F];
}

}  // namespace qa98::host
