// ZIP and the other archives libarchive reads, through libarchive, from the file by positioned
// reads. Names come as the archive stores them: bytes, with no conversion from a code page;
// a name stored as UTF-8 is brought into Shift-JIS.

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <ctime>
#include <vector>

#include "common/cp932.h"
#include "volumes/archive_file_system.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

// Size of each source read and of each data read of an entry.
constexpr std::size_t kChunkBytes = 64 * 1024;

// The reader's view of the file.
struct SourceCursor {
  // position is where the next read starts; seekTo and skipBytes move it. chunk is reused, so the
  // buffer handed back is the same one on every call.
  const ByteSource* source;
  std::uint64_t position = 0;
  std::vector<std::uint8_t> chunk = std::vector<std::uint8_t>(kChunkBytes);
};

// Returns up to 64 KiB from the position. It returns 0 at the end of the source, and -1 with the
// source's error text when a read fails. Example: a 100 KiB source read from 64 KiB yields 36 KiB.
la_ssize_t readChunk(struct archive* reader, void* data, const void** buffer) {
  auto* cursor = static_cast<SourceCursor*>(data);
  const std::uint64_t left = cursor->source->size() - cursor->position;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunkBytes));
  try {
    cursor->source->readAt(cursor->position, std::span(cursor->chunk).first(count));
  } catch (const UnknownDisk& error) {
    archive_set_error(reader, EIO, "%s", error.what());
    return -1;
  }
  cursor->position += count;
  *buffer = cursor->chunk.data();
  return static_cast<la_ssize_t>(count);
}

// Example: on a 1000-byte source, SEEK_END with offset -22 gives 978. A target outside 0 to size
// returns ARCHIVE_FATAL and leaves the position unchanged.
la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* cursor = static_cast<SourceCursor*>(data);
  const auto size = static_cast<la_int64_t>(cursor->source->size());
  la_int64_t target = offset;
  if (whence == SEEK_CUR) target += static_cast<la_int64_t>(cursor->position);
  if (whence == SEEK_END) target += size;
  if (target < 0 || target > size) return ARCHIVE_FATAL;
  cursor->position = static_cast<std::uint64_t>(target);
  return target;
}

// A negative request skips nothing. The skip stops at the end of the source and returns the bytes
// actually skipped.
la_int64_t skipBytes(struct archive*, void* data, la_int64_t request) {
  auto* cursor = static_cast<SourceCursor*>(data);
  const std::uint64_t left = cursor->source->size() - cursor->position;
  const auto count = static_cast<std::uint64_t>(std::max<la_int64_t>(request, 0));
  const std::uint64_t skipped = std::min(left, count);
  cursor->position += skipped;
  return static_cast<la_int64_t>(skipped);
}

struct ReaderDeleter {
  void operator()(struct archive* reader) const { archive_read_free(reader); }
};

// Packs local time in DOS form, with seconds halved. Example: 02:30:10 gives (2<<11)|(30<<5)|5 =
// 5061. The year offset is clamped to its seven bits.
void dosTimeOf(std::time_t time, std::uint16_t& dosTime, std::uint16_t& dosDate) {
  std::tm local{};
  localtime_r(&time, &local);
  const int year = local.tm_year + 1900 - 1980;
  dosTime =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  dosDate = static_cast<std::uint16_t>(((year < 0     ? 0
                                         : year > 127 ? 127
                                                      : year)
                                        << 9) |
                                       ((local.tm_mon + 1) << 5) | local.tm_mday);
}

std::string failure(struct archive* reader, const std::string& what) {
  const char* reason = archive_error_string(reader);
  return what + (reason != nullptr ? std::string(": ") + reason : std::string());
}

// The entry's name as bytes: what the archive stores, or its UTF-8 brought into Shift-JIS.
std::optional<std::string> entryName(struct archive_entry* entry) {
  // The raw name is taken first, and the UTF-8 name only when there is no raw one.
  if (const char* raw = archive_entry_pathname(entry)) return std::string(raw);
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
    return Cp932Converter(Cp932Conversion::fromUtf8).convert(utf8);
  }
  return std::nullopt;
}

}  // namespace

// "PK\3\4" opens a local entry, and "PK\5\6" is the end record that an empty ZIP starts with.
bool looksLikeZip(const ByteSource& source) {
  std::array<std::uint8_t, 4> start{};
  if (source.size() < start.size()) return false;
  source.readAt(0, start);
  return start[0] == 'P' && start[1] == 'K' &&
         ((start[2] == 3 && start[3] == 4) || (start[2] == 5 && start[3] == 6));
}

std::shared_ptr<const ArchiveFileSystem> readZipOrOtherArchive(
    const std::shared_ptr<const ByteSource>& source) {
  std::unique_ptr<struct archive, ReaderDeleter> reader(archive_read_new());
  if (!reader) throw UnknownDisk("the archive library could not start");
  archive_read_support_format_all(reader.get());
  archive_read_support_filter_all(reader.get());
  SourceCursor cursor{source.get()};
  archive_read_set_read_callback(reader.get(), readChunk);
  archive_read_set_seek_callback(reader.get(), seekTo);
  archive_read_set_skip_callback(reader.get(), skipBytes);
  archive_read_set_callback_data(reader.get(), &cursor);
  // A failed open means the bytes are no archive libarchive knows, so the result is nullptr and
  // nothing is thrown.
  if (archive_read_open1(reader.get()) != ARCHIVE_OK) return nullptr;  // no archive it knows

  // The object is created at the first header, once libarchive has detected the format.
  std::shared_ptr<ArchiveFileSystem> files;
  std::vector<std::uint8_t> buffer(kChunkBytes);
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // ARCHIVE_WARN is accepted; any other failure throws.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      throw UnknownDisk(failure(reader.get(), "a broken entry"));
    }
    if (!files) {
      // ZIP's name tells the first entry's method ("ZIP 2.0 (deflation)"); the kind is enough.
      const char* format = archive_format_name(reader.get());
      const bool isZip =
          (archive_format(reader.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP;
      files = std::make_shared<ArchiveFileSystem>(
          (isZip ? std::string("ZIP") : std::string(format != nullptr ? format : "an")) +
          " archive");
    }
    // The entry is counted before its bytes are read, so the entry limit is reached without
    // unpacking anything.
    files->countEntry();
    const std::optional<std::string> name = entryName(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (!name) {
      // An entry with no name is refused by isRefusedName, which counts it in skippedNames.
      files->addFolder({"/"});  // counted as a refused name
      continue;
    }
    // Backslashes are not separators for these archives.
    const std::vector<std::string> parts = splitArchivePath(*name, false);
    if (type == AE_IFDIR) {
      files->addFolder(parts);
      continue;
    }
    // Anything that is neither a regular file nor a folder is counted as other.
    if (type != AE_IFREG) {
      files->skipOther();
      continue;
    }
    const std::string shown = shownName(*name);
    // A declared size past the limit refuses the archive before any byte is read. Because a header
    // can misstate the size, the check is repeated as bytes arrive.
    if (archive_entry_size_is_set(entry)) files->countBytes(archive_entry_size(entry), shown);
    std::string bytes;
    for (;;) {
      const la_ssize_t count = archive_read_data(reader.get(), buffer.data(), buffer.size());
      if (count == 0) break;
      if (count < 0) throw UnknownDisk(failure(reader.get(), shown + " does not unpack"));
      bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
      // Checking the growing size stops an entry at most one chunk past a limit.
      files->countBytes(bytes.size(), shown);
    }
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    dosTimeOf(archive_entry_mtime(entry), dosTime, dosDate);
    files->addFile(parts, std::move(bytes), dosTime, dosDate);
  }
  // An archive with no entries still yields an empty file system.
  if (!files) files = std::make_shared<ArchiveFileSystem>("an empty archive");
  return files;
}

}  // namespace qa98::volumes
