// LZH archives through liblhasa, which frames the headers and decodes every method of the era
// (-lh0- to -lh7- but -lh2- and -lh3-, -lzs-, -lz4-, -lz5-, PMarc's -pm0- to -pm2-). The names
// are read from each header's own bytes rather than liblhasa's tidied ones, which lower-case
// names written in capitals, take a '\' inside a double-byte character for a separator and
// drop ".." parts without a word.

#include <lhasa.h>

#include <array>
#include <cstring>
#include <ctime>

#include "volumes/archive_file_system.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

struct StreamCursor {
  const ByteSource* source;
  std::uint64_t position = 0;
};

int readStream(void* handle, void* buffer, std::size_t length) {
  auto* cursor = static_cast<StreamCursor*>(handle);
  const std::uint64_t left = cursor->source->size() - cursor->position;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, length));
  try {
    cursor->source->readAt(cursor->position, std::span(static_cast<std::uint8_t*>(buffer), count));
  } catch (const UnknownDisk&) {
    return -1;
  }
  cursor->position += count;
  return static_cast<int>(count);
}

int skipStream(void* handle, std::size_t bytes) {
  auto* cursor = static_cast<StreamCursor*>(handle);
  if (bytes > cursor->source->size() - cursor->position) return 0;
  cursor->position += bytes;
  return 1;
}

void closeStream(void*) {}

constexpr LHAInputStreamType kStreamType{readStream, skipStream, closeStream};

struct LhasaDeleter {
  void operator()(LHAReader* reader) const { lha_reader_free(reader); }
  void operator()(LHAInputStream* stream) const { lha_input_stream_free(stream); }
};

// CRC-16 as LHA computes it over a file's bytes (polynomial 0xA001, reflected, from 0).
std::uint16_t lhaCrc(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

std::uint16_t rawU16(const LHAFileHeader& header, std::size_t at) {
  return static_cast<std::uint16_t>(header.raw_data[at] | header.raw_data[at + 1] << 8);
}

// The stored path as bytes, from the header's name field and its extended headers (0x01, the
// name; 0x02, the folders, parted by 0xFF). Bounded by the header's own length.
std::string storedPath(const LHAFileHeader& header) {
  const std::size_t length = header.raw_data_len;
  const std::uint8_t* raw = header.raw_data;
  std::string name;
  std::string folders;
  std::size_t extended = 0;
  std::size_t sizeBytes = 2;
  if (header.header_level <= 1) {
    if (length < 22) return {};
    const std::size_t nameLength = std::min<std::size_t>(raw[21], length - 22);
    name.assign(reinterpret_cast<const char*>(raw) + 22, nameLength);
    if (header.header_level == 0) return name;
    extended = raw[0];  // the base header's last two bytes give the first extension's size
  } else {
    extended = header.header_level == 2 ? 24 : 28;
    sizeBytes = header.header_level == 2 ? 2 : 4;
  }
  for (int guard = 0; guard < 1024 && extended + sizeBytes <= length; ++guard) {
    std::size_t size = rawU16(header, extended);
    if (sizeBytes == 4) size |= std::size_t{rawU16(header, extended + 2)} << 16;
    if (size == 0) break;
    if (size < sizeBytes + 1 || size > length - extended - sizeBytes) break;
    const std::uint8_t type = raw[extended + sizeBytes];
    const char* data = reinterpret_cast<const char*>(raw) + extended + sizeBytes + 1;
    const std::size_t dataLength = size - sizeBytes - 1;
    if (type == 0x01) name.assign(data, dataLength);
    if (type == 0x02) folders.assign(data, dataLength);
    extended += size;
  }
  for (char& byte : folders) {
    if (static_cast<std::uint8_t>(byte) == 0xFF) byte = '/';
  }
  if (!folders.empty() && folders.back() != '/') folders += '/';
  for (char& byte : name) {
    if (static_cast<std::uint8_t>(byte) == 0xFF) byte = '/';
  }
  return folders + name;
}

void dosTimeOf(const LHAFileHeader& header, std::uint16_t& dosTime, std::uint16_t& dosDate) {
  if (header.header_level <= 1 && header.raw_data_len >= 19) {
    dosTime = rawU16(header, 15);
    dosDate = rawU16(header, 17);
    return;
  }
  const std::time_t time = header.timestamp;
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

}  // namespace

bool looksLikeLzh(const ByteSource& source) {
  std::array<std::uint8_t, 21> start{};
  if (source.size() < start.size()) return false;
  source.readAt(0, start);
  return start[2] == '-' && start[6] == '-' &&
         ((start[3] == 'l' && (start[4] == 'h' || start[4] == 'z')) ||
          (start[3] == 'p' && start[4] == 'm')) &&
         start[20] <= 3;
}

std::shared_ptr<const ArchiveFileSystem> readLzhArchive(
    const std::shared_ptr<const ByteSource>& source) {
  StreamCursor cursor{source.get()};
  std::unique_ptr<LHAInputStream, LhasaDeleter> stream(lha_input_stream_new(&kStreamType, &cursor));
  if (!stream) throw UnknownDisk("the LZH reader could not start");
  std::unique_ptr<LHAReader, LhasaDeleter> reader(lha_reader_new(stream.get()));
  if (!reader) throw UnknownDisk("the LZH reader could not start");
  lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);

  auto files = std::make_shared<ArchiveFileSystem>("LZH archive");
  std::vector<char> buffer(64 * 1024);
  int index = 0;
  std::uint64_t nextHeader = 0;
  for (;;) {
    const std::uint64_t headerStart = nextHeader;
    LHAFileHeader* header = lha_reader_next_file(reader.get());
    if (header == nullptr) {
      // The end: the file's end, or the end mark (a zero byte); anything else is a header that
      // cannot be read.
      std::array<std::uint8_t, 1> next{};
      if (headerStart < source->size()) source->readAt(headerStart, next);
      if (next[0] != 0) {
        throw UnknownDisk("the LZH header at byte " + std::to_string(headerStart) +
                          " cannot be read");
      }
      break;
    }
    ++index;
    nextHeader = headerStart + header->raw_data_len + header->compressed_length;
    files->countEntry();
    const std::string path = storedPath(*header);
    const std::vector<std::string> parts = splitArchivePath(path, true);
    const std::string shown = shownName(path);
    if (std::strcmp(header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0) {
      if (header->symlink_target != nullptr) {
        files->skipOther();
      } else {
        files->addFolder(parts);
      }
      continue;
    }
    files->countBytes(header->length, shown);
    std::string bytes;
    for (;;) {
      const std::size_t count = lha_reader_read(reader.get(), buffer.data(), buffer.size());
      if (count == 0) break;
      bytes.append(buffer.data(), count);
      files->countBytes(bytes.size(), shown);
    }
    if (bytes.size() != header->length || lhaCrc(bytes) != header->crc) {
      throw UnknownDisk(shown + " (" + std::string(header->compress_method) + ") does not unpack");
    }
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    dosTimeOf(*header, dosTime, dosDate);
    files->addFile(parts, std::move(bytes), dosTime, dosDate);
  }
  if (index == 0) throw UnknownDisk("the LZH archive holds no entry");
  return files;
}

}  // namespace qa98::volumes
