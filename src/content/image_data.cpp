#include "content/image_data.h"

#include "content/content_messages.h"
#include "formats/data_directory.h"
#include "formats/image_format.h"
#include "machine/services.h"
#include "program_base/program_exit.h"

namespace qa98 {

Captions gCaptions{};
PatternBank gPatternBank{};

void loadImageData() {
  const int handle = openFile(kImageFileName);
  if (handle < 0) fatalStop(kCannotOpenMessage, kImageFileName);
  ImageDecoder decoder(gCaptions, gPatternBank);
  // Bytes after the last pattern byte are not read.
  while (!decoder.isComplete() && !decoder.isOverlong()) {
    const int byte = readByte(handle);
    if (byte < 0) break;
    decoder.addByte(static_cast<std::uint8_t>(byte));
  }
  closeFile(handle);
  // The file ended early: in the pattern data, in the bytes after a CR, or in a caption that
  // never found its CR; or a caption ran past 64 KiB.
  if (!decoder.isComplete()) fatalStop(kPatternLoadMessage, nullptr, ConsoleHandle::standardOutput);
}

}  // namespace qa98
