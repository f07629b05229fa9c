// Any bytes as qaimg.dat: the loader must keep every caption inside its buffer, NUL-ended,
// and the checker of qa98pack must agree on whether the pattern data is complete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "formats/image_format.h"
#include "qa98pack/data_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stored(data, size);
  auto captions = std::make_unique<qa98::Captions>();
  std::memset(captions.get(), 0x55, sizeof(qa98::Captions));
  auto bank = std::make_unique<qa98::PatternBank>();
  const bool complete = qa98::decodeImageFile(stored, *captions, *bank);
  const auto problems = qa98::pack::checkImageFile(stored, "qaimg.dat");
  if (complete) {
    for (const auto& text : captions->text) {
      if (std::memchr(text, 0, qa98::kCaptionBytes) == nullptr) std::abort();
    }
  }
  // A file the loader cannot finish always gets a report.
  if (!complete && problems.empty()) std::abort();
  return 0;
}
