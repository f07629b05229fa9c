#pragma once
// A fatal stop's message, repeated on the real stderr once the run is over, so that a user who
// started qa98 from a shell sees why it stopped after the emulated screen is gone.

#include <string>
#include <string_view>

namespace qa98 {

// Shift-JIS (CP932) to UTF-8; a byte that does not convert becomes U+FFFD.
std::string shiftJisToUtf8(std::string_view bytes);

// The message as one line of UTF-8: control bytes (the leading LF and BEL) left out.
std::string fatalMessageLine(std::string_view shiftJisMessage);

}  // namespace qa98
