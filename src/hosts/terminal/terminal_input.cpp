#include "hosts/terminal/terminal_input.h"

#include "machine/key_codes.h"

namespace qa98::host {

namespace {

constexpr std::uint8_t kCtrlC = 0x03;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kCtrlBackslash = 0x1C;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kBackspace = 0x08;

TerminalKey character(std::uint8_t code, std::uint8_t scanCode) {
  return {TerminalKey::Kind::character, code, scanCode};
}

TerminalKey hostKey(TerminalKey::Kind kind) {
  return {kind, 0, 0};
}

// The key of a complete CSI or SS3 sequence ending in `final`, or nothing for one qa98 does not
// use (function keys, Home, mouse reports...).
bool cursorKey(char final, TerminalKey& key) {
  switch (final) {
    case 'A':
      key = character(pc98::kCodeUp, pc98::kScanUp);
      return true;
    case 'B':
      key = character(pc98::kCodeDown, pc98::kScanDown);
      return true;
    case 'C':
      key = character(pc98::kCodeRight, pc98::kScanRight);
      return true;
    case 'D':
      key = character(pc98::kCodeLeft, pc98::kScanLeft);
      return true;
    default:
      return false;
  }
}

void addPlainByte(std::uint8_t byte, std::vector<TerminalKey>& keys) {
  if (byte == kCtrlC) {
    keys.push_back(hostKey(TerminalKey::Kind::consoleBreak));
  } else if (byte == kTab) {
    keys.push_back(hostKey(TerminalKey::Kind::fastForward));
  } else if (byte == kCtrlZ) {
    keys.push_back(hostKey(TerminalKey::Kind::suspend));
  } else if (byte == kCtrlBackslash) {
    keys.push_back(hostKey(TerminalKey::Kind::quit));
  } else if (byte == '\r' || byte == '\n') {
    keys.push_back(character(pc98::kCodeReturn, pc98::kScanReturn));
  } else if (byte == kDelete || byte == kBackspace) {
    keys.push_back(character(kBackspace, pc98::scanCodeForCharacter(kBackspace)));
  } else if (byte >= 0x20 && byte < 0x7F) {
    keys.push_back(character(byte, pc98::scanCodeForCharacter(byte)));
  }
  // Other control bytes and UTF-8 text have no key on the machine's keyboard here.
}

}  // namespace

std::vector<TerminalKey> TerminalInput::feed(std::string_view bytes) {
  std::vector<TerminalKey> keys;
  for (char raw : bytes) {
    const auto byte = static_cast<std::uint8_t>(raw);
    if (pending_.empty()) {
      if (byte == pc98::kCodeEscape) {
        pending_ += raw;
      } else {
        addPlainByte(byte, keys);
      }
      continue;
    }
    if (pending_.size() == 1) {
      if (raw == '[' || raw == 'O') {
        pending_ += raw;
        continue;
      }
      // ESC followed by something else: the ESC key, then that byte on its own.
      pending_.clear();
      keys.push_back(character(pc98::kCodeEscape, pc98::kScanEscape));
      if (byte == pc98::kCodeEscape) {
        pending_ += raw;
      } else {
        addPlainByte(byte, keys);
      }
      continue;
    }
    // Inside a sequence: parameters and intermediates until a final byte 0x40..0x7E.
    pending_ += raw;
    if (byte >= 0x40 && byte <= 0x7E) {
      TerminalKey key;
      if (cursorKey(raw, key)) keys.push_back(key);
      pending_.clear();
    } else if (pending_.size() > kMaxSequenceBytes || byte < 0x20) {
      pending_.clear();
    }
  }
  return keys;
}

std::vector<TerminalKey> TerminalInput::flushPending() {
  std::vector<TerminalKey> keys;
  if (pending_.size() == 1) keys.push_back(character(pc98::kCodeEscape, pc98::kScanEscape));
  pending_.clear();
  return keys;
}

}  // namespace qa98::host
