#pragma once
// The PC-98 keyboard as the hosts type it: the character codes the console delivers for the
// keys the program knows, and the key number (scan code) each key puts on port 0x41.

#include <cstdint>

namespace qa98::pc98 {

inline constexpr std::uint8_t kCodeReturn = 0x0D;
inline constexpr std::uint8_t kCodeEscape = 0x1B;
inline constexpr std::uint8_t kCodeUp = 0x0B;
inline constexpr std::uint8_t kCodeDown = 0x0A;
inline constexpr std::uint8_t kCodeLeft = 0x08;
inline constexpr std::uint8_t kCodeRight = 0x0C;
inline constexpr std::uint8_t kCodeSpace = 0x20;
inline constexpr std::uint8_t kCodeBackspace = 0x08;

inline constexpr std::uint8_t kScanEscape = 0x00;
inline constexpr std::uint8_t kScanBackspace = 0x0E;
inline constexpr std::uint8_t kScanReturn = 0x1C;
inline constexpr std::uint8_t kScanSpace = 0x34;
inline constexpr std::uint8_t kScanUp = 0x3A;
inline constexpr std::uint8_t kScanLeft = 0x3B;
inline constexpr std::uint8_t kScanRight = 0x3C;
inline constexpr std::uint8_t kScanDown = 0x3D;
// F1: function keys send ESC followed by a letter, so an ESC byte from them is never
// confirmed as the ESC key.
inline constexpr std::uint8_t kScanFunction1 = 0x62;

// The key number of the key that types `code` on its own (or with Shift): letters, digits,
// the punctuation of the JIS layout, Space, Return, BS, TAB, the cursor keys. A code that no single
// key types (control codes, ESC sent by a function key, katakana, graphics) gets F1's number, which
// is non-zero like every key's but the ESC key's.
std::uint8_t scanCodeForCharacter(std::uint8_t code);

}  // namespace qa98::pc98
