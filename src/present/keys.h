#pragma once
// The key codes the presentation and the menu act on, and the port that confirms ESC.

#include <cstdint>

namespace qa98 {

inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyDown = 0x0A;
inline constexpr int kKeyUp = 0x0B;
inline constexpr int kKeyEscape = 0x1B;

// The keyboard data port holds the scan code of the last key received; the ESC key's is 0,
// so an ESC byte sent by another key (a function key, say) is not taken for it.
inline constexpr std::uint16_t kKeyboardDataPort = 0x41;
inline constexpr std::uint8_t kEscapeScanCode = 0;

}  // namespace qa98
