// Any bytes as a data file: when check passes (no errors), unpack gives a source that packs
// back into the same bytes, dropping nothing. For text data files, and for qaimg.dat both as
// given and, when its captions end within the input, made complete with zero pattern bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "authoring/byte_text.h"
#include "authoring/captions_source.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "authoring/unpacking.h"
#include "formats/image_format.h"
#include "formats/text_format.h"

namespace {

using qa98::authoring::bytesOf;
using qa98::authoring::Diagnostics;

void checkTextRoundTrip(const std::string& stored) {
  if (qa98::authoring::hasErrors(qa98::authoring::checkTextFile(bytesOf(stored), "qatxt.1")))
    return;
  Diagnostics diagnostics;
  const auto source = qa98::authoring::unpackTextFile(bytesOf(stored), "qatxt.1", diagnostics);
  if (!source || !diagnostics.empty()) std::abort();
  const auto file = qa98::authoring::compileSetSource(*source, "qatxt.1.qa", diagnostics);
  if (!file || qa98::encodeRawTextLines(*file) != stored) std::abort();
}

void checkImageRoundTrip(const std::string& stored) {
  if (qa98::authoring::hasErrors(qa98::authoring::checkImageFile(bytesOf(stored), "qaimg.dat")))
    return;
  Diagnostics diagnostics;
  const auto image = qa98::authoring::unpackImageFile(bytesOf(stored), "qaimg.dat", diagnostics);
  if (!image || !diagnostics.empty()) std::abort();
  const auto captions =
      qa98::authoring::compileCaptions(image->captions, "captions.txt", diagnostics);
  if (!captions) std::abort();
  if (qa98::encodeImageFile(captions->captions, image->portraits, captions->unread) != stored) {
    std::abort();
  }
}

// The input followed by as many zero pattern bytes as make the file complete, when its
// captions end within it; nothing otherwise.
std::string completed(const std::string& stored) {
  const std::string padded = stored + std::string(qa98::kPatternBankBytes + 9, '\0');
  const auto layout = qa98::locateImageParts(bytesOf(padded));
  if (!layout || layout->tailStart < stored.size()) return {};
  return padded.substr(0, layout->tailStart);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  checkTextRoundTrip(stored);
  checkImageRoundTrip(stored);
  // Making an image file of every input would cost most of the time: one in two, by its
  // last byte.
  if (size == 0 || (data[size - 1] & 1) == 0) return 0;
  if (const std::string complete = completed(stored); !complete.empty()) {
    checkImageRoundTrip(complete);
  }
  return 0;
}
