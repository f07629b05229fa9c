/*
 * Keeps bytes from 0x20 upward except DEL, then converts what remains from Shift-JIS to UTF-8.
 */
#include "app/fatal_message.h"

#include "common/cp932.h"

namespace qa98::app {

std::string fatalMessageLine(std::string_view shiftJisMessage) {
  std::string visible;
  for (char byte : shiftJisMessage) {
    if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) visible += byte;
  }
  return shiftJisToUtf8(visible);
}

}  // namespace qa98::app
