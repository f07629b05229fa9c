#include "content/text_file.h"

#include "content/content_messages.h"
#include "formats/data_keys.h"
#include "formats/text_format.h"
#include "machine/services.h"
#include "program_base/program_exit.h"

namespace qa98 {

LineTable gLineTable{};

namespace {

constexpr int kEndOfFile = -1;

struct OpenedText {
  int handle;
  std::uint8_t firstByte;  // decoded
};

// Opens a text data file and checks its first byte; on failure a fatal stop, the bad-data
// message on the given stream (the two readers differ there).
OpenedText openTextFile(const char* name, ConsoleHandle badDataStream) {
  const int handle = openFile(name);
  if (handle < 0) fatalStop(kCannotOpenMessage, name);
  const int first = readByte(handle);
  if (first == kEndOfFile ||
      !isAcceptableFirstByte(decodeByte(static_cast<std::uint8_t>(first), kTextKey))) {
    closeFile(handle);
    fatalStop(kBadTextDataMessage, name, badDataStream);
  }
  return {handle, decodeByte(static_cast<std::uint8_t>(first), kTextKey)};
}

}  // namespace

void readTitleLine(const char* name, char (&title)[kTitleBytes]) {
  const OpenedText file = openTextFile(name, ConsoleHandle::standardOutput);
  TitleCollector collector;
  collector.addByte(file.firstByte);
  // Read on to the LF whatever the title holds, keeping only what fits.
  while (!collector.hasLineEnd() && !collector.isOverlong()) {
    const int byte = readByte(file.handle);
    if (byte == kEndOfFile) break;
    collector.addByte(decodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  }
  closeFile(file.handle);
  // A file without any LF has no title line; one whose title runs past 64 KiB is no text data.
  if (!collector.hasLineEnd()) fatalStop(kBadTextDataMessage, name, ConsoleHandle::standardOutput);
  collector.copyTitle(title);
}

void readTextLines(const char* name, LineTable& table) {
  const OpenedText file = openTextFile(name, ConsoleHandle::standardError);
  LineSplitter splitter(table);
  splitter.addByte(file.firstByte);
  // Past the 150th line nothing more is kept, so the rest of the file is not read; nor past a
  // line that has run beyond 64 KiB, which makes the file bad data.
  while (!splitter.isFull() && !splitter.isOverlong()) {
    const int byte = readByte(file.handle);
    if (byte == kEndOfFile) break;
    splitter.addByte(decodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  }
  closeFile(file.handle);
  if (table.lineCount == 0 || splitter.isOverlong()) {
    fatalStop(kBadTextDataMessage, name, ConsoleHandle::standardError);
  }
}

}  // namespace qa98
