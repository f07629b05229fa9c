// Any bytes as qaimg.dat: the loader must keep every caption inside its buffer, NUL-ended,
// and the checker of qa98pack must agree on whether the pattern data is complete. What loads
// writes back (captions and colour-index portraits, as qa98pack unpacks and packs them) into a
// file that loads into the same captions and the same pattern bank.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "authoring/data_check.h"
#include "formats/image_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stored(data, size);
  auto captions = std::make_unique<qa98::Captions>();
  std::memset(captions.get(), 0x55, sizeof(qa98::Captions));
  auto bank = std::make_unique<qa98::PatternBank>();
  const bool complete = qa98::decodeImageFile(stored, *captions, *bank);
  const auto problems = qa98::authoring::checkImageFile(stored, "qaimg.dat");
  if (complete) {
    for (const auto& text : captions->text) {
      if (std::memchr(text, 0, qa98::kCaptionBytes) == nullptr) std::abort();
    }
  }
  // A file the loader cannot finish always gets a report.
  if (!complete && problems.empty()) std::abort();
  if (!complete) return 0;

  qa98::CaptionTexts texts;
  for (int caption = 0; caption < qa98::kCaptionCount; ++caption) {
    texts[static_cast<std::size_t>(caption)] = captions->text[caption];
  }
  auto portraits = std::make_unique<qa98::PortraitSet>();
  for (int pattern = 0; pattern < qa98::kPatternCount; ++pattern) {
    (*portraits)[static_cast<std::size_t>(pattern)] = qa98::portraitFromPatternBank(*bank, pattern);
  }
  const std::string written = qa98::encodeImageFile(texts, *portraits);
  auto again = std::make_unique<qa98::Captions>();
  auto bankAgain = std::make_unique<qa98::PatternBank>();
  const std::span<const std::uint8_t> writtenBytes(
      reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
  if (!qa98::decodeImageFile(writtenBytes, *again, *bankAgain)) std::abort();
  if (std::memcmp(bankAgain->bytes, bank->bytes, sizeof bank->bytes) != 0) std::abort();
  for (int caption = 0; caption < qa98::kCaptionCount; ++caption) {
    if (std::strcmp(again->text[caption], captions->text[caption]) != 0) std::abort();
  }
  if (!qa98::authoring::checkImageFile(writtenBytes, "qaimg.dat").empty() && problems.empty()) {
    std::abort();  // a file that checks clean writes back clean
  }
  return 0;
}
