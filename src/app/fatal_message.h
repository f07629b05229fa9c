#pragma once
// A fatal stop's message, repeated on the real stderr once the run is over, so that a user who
// started qa98 from a shell sees why it stopped after the emulated screen is gone.

#include <string>
#include <string_view>

namespace qa98::app {

// The message as one line of UTF-8: control bytes (the leading LF and BEL) left out.
std::string fatalMessageLine(std::string_view shiftJisMessage);

}  // namespace qa98::app
