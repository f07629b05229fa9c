/*
 * Finds the key number a host reports for a typed character code. Control and cursor codes are
 * mapped case by case. Letters, upper- or lower-case, are found in their keyboard row and take
 * that row's first key number plus their place in it. Other characters are searched in the main
 * block's plain and shifted characters. Anything else gets F1's number.
 */
#include "machine/key_codes.h"

#include <cstring>
#include <iterator>

namespace qa98::pc98 {

namespace {

// Key numbers of the main block, in keyboard order: row by row, the unshifted and the shifted
// character of each key (JIS layout).
struct KeyCharacters {
  std::uint8_t scanCode;
  char plain;
  char shifted;
};

// A character listed twice, as '0' and '_' are, belongs to that one key.
constexpr KeyCharacters kMainBlock[] = {
    {0x01, '1', '!'}, {0x02, '2', '"'},  {0x03, '3', '#'},  {0x04, '4', '$'}, {0x05, '5', '%'},
    {0x06, '6', '&'}, {0x07, '7', '\''}, {0x08, '8', '('},  {0x09, '9', ')'}, {0x0A, '0', '0'},
    {0x0B, '-', '='}, {0x0C, '^', '`'},  {0x0D, '\\', '|'}, {0x1A, '@', '~'}, {0x1B, '[', '{'},
    {0x26, ';', '+'}, {0x27, ':', '*'},  {0x28, ']', '}'},  {0x30, ',', '<'}, {0x31, '.', '>'},
    {0x32, '/', '?'}, {0x33, '_', '_'},
};

constexpr const char kLetterRows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// The key number of the first letter of each row in kLetterRows.
constexpr std::uint8_t kLetterRowStarts[] = {0x10, 0x1D, 0x29};

}  // namespace

std::uint8_t scanCodeForCharacter(std::uint8_t code) {
  switch (code) {
    // kCodeLeft has the same value as BS, so the left cursor key's code gets BS's key number here.
    case 0x08:
      return 0x0E;  // BS
    case 0x09:
      return 0x0F;  // TAB
    case kCodeDown:
      return kScanDown;
    case kCodeUp:
      return kScanUp;
    case kCodeRight:
      return kScanRight;
    case kCodeReturn:
      return kScanReturn;
    case kCodeSpace:
      return kScanSpace;
    default:
      break;
  }
  // Lower-case letters are upper-cased first, so 'e' and 'E' give the same key.
  if (code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 'a' + 'A');
  if (code >= 'A' && code <= 'Z') {
    for (std::size_t row = 0; row < std::size(kLetterRows); ++row) {
      const char* found = std::strchr(kLetterRows[row], code);
      if (found != nullptr) {
        // 'E' is at place 2 of row 0, giving 0x10 + 2 = 0x12; 'A' gives 0x1D.
        return static_cast<std::uint8_t>(kLetterRowStarts[row] + (found - kLetterRows[row]));
      }
    }
  }
  // The plain and shifted characters are both compared, so '!' finds key 0x01 just as '1' does.
  for (const KeyCharacters& key : kMainBlock) {
    if (code == static_cast<std::uint8_t>(key.plain) ||
        code == static_cast<std::uint8_t>(key.shifted)) {
      return key.scanCode;
    }
  }
  // The fallback for every code that no single key types.
  return kScanFunction1;
}

}  // namespace qa98::pc98
