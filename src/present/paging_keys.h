#pragma once
#include <cstdint>

namespace qa98 {

// Waits for one key and pages the document; 0 once the ESC key was confirmed, else 1.
std::int16_t handlePagingKey(std::int16_t lineCount);

}  // namespace qa98
