// Any bytes as a text data file: both readers' splitting must stay inside their slots, and the
// checker of qa98pack must not trip on what the readers accept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "authoring/data_check.h"
#include "content/line_table.h"
#include "formats/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stored(data, size);
  const auto lines = qa98::decodeTextFile(stored);
  const auto title = qa98::decodeTitle(stored);
  // A file the title reader refuses, the whole-file reader refuses too; the whole-file reader
  // also refuses one with an overlong line after the title.
  if (!title && lines) std::abort();
  if (lines) {
    if (lines->empty() || lines->size() > qa98::kMaxLines) std::abort();
    for (const auto& line : *lines) {
      if (line.size() > qa98::kMaxLineBytes || line.find('\0') != std::string::npos) {
        std::abort();
      }
    }
    if (!title || title->size() > qa98::kMaxTitleBytes) std::abort();
  }
  qa98::authoring::checkTextFile(stored, "qatxt.1");
  return 0;
}
