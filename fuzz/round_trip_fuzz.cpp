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
#include "support/generated_image_file.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  checkTextRoundTrip(stored);
  checkImageRoundTrip(stored);
  // Making an image file of every input would cost most of the time: one in two, by its
  // last byte.
  if (size == 0 || (data[size - 1] & 1) == 0) return 0;
  if (const std::string complete = qa98::test::completedImageFile(stored); !complete.empty()) {
    checkImageRoundTrip(complete);
  }
  return 0;
}
