// D88 floppy images: a 0x2B0-byte header with the disk's name, its media type and a table of 164
// track offsets, then each track as sectors that carry headers of their own (cylinder, head,
// record, size code, sectors in the track), in any order. Several disks may follow one another
// in one file. The sectors of each track are put in order of their record numbers, and the
// tracks one after another, so that the file system sees a plain run of sectors.

#include <algorithm>
#include <array>

#include "common/cp932.h"
#include "volumes/disk_containers.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

constexpr std::uint64_t kHeaderBytes = 0x2B0;
constexpr std::uint64_t kTrackTableOffset = 0x20;
constexpr int kMaxTracks = 164;
constexpr std::uint64_t kSectorHeaderBytes = 16;
// These caps bound how much a header can make the reader loop over or allocate.
constexpr int kMaxSectorsPerTrack = 64;
constexpr int kMaxDisks = 64;

// Names the media byte at 0x1B of a disk's header; any other value is shown as its number.
std::string mediaName(std::uint8_t type) {
  switch (type) {
    case 0x00:
      return "2D";
    case 0x10:
      return "2DD";
    case 0x20:
      return "2HD";
    default:
      return "media type " + std::to_string(type);
  }
}

// The disk's name as a user reads it: up to its NUL, in UTF-8, control bytes as '?'.
std::string shownName(std::span<const std::uint8_t> bytes) {
  std::string name;
  for (std::uint8_t byte : bytes) {
    // A NUL ends the name early; otherwise the 17-byte field passed in caps it.
    if (byte == 0) break;
    name += static_cast<char>(byte < 0x20 || byte == 0x7F ? '?' : byte);
  }
  return shiftJisToUtf8(name);
}

// One sector as its header gives it: the record number to sort by and where its data starts in the
// source.
struct Sector {
  std::uint8_t record;
  std::uint64_t dataOffset;  // in the file
};

// Serves a disk as a plain run of sectors: sector n of the run lies at sectorOffsets_[n], so reads
// need no track arithmetic.
class D88Disk final : public BlockDevice {
 public:
  D88Disk(std::shared_ptr<const ByteSource> source, std::vector<std::uint64_t> sectorOffsets,
          DiskGeometry geometry)
      : source_(std::move(source)), sectorOffsets_(std::move(sectorOffsets)), geometry_(geometry) {}

  // Every slot counts, gaps too, so the size is slots times the one sector size.
  std::uint64_t size() const override { return sectorOffsets_.size() * geometry_.sectorBytes; }
  DiskGeometry geometry() const override { return geometry_; }

  void read(std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
    requireInside(offset, bytes.size(), size(), "a read of the disk");
    std::size_t done = 0;
    // A read is cut at each sector boundary, since neighbouring sectors may lie apart in the file:
    // with 256-byte sectors, 400 bytes from offset 300 are 212 bytes from byte 44 of sector 1,
    // then 188 from the start of sector 2.
    while (done < bytes.size()) {
      const std::uint64_t at = offset + done;
      const std::uint64_t sector = at / geometry_.sectorBytes;
      const std::uint64_t inside = at % geometry_.sectorBytes;
      const std::uint64_t dataOffset = sectorOffsets_[sector];
      // No real sector's data starts at offset 0, as it always follows a 16-byte header, so 0 can
      // mark a gap.
      if (dataOffset == 0) {
        throw UnknownDisk("sector " + std::to_string(sector) + " is missing from the image");
      }
      const std::size_t count = static_cast<std::size_t>(
          std::min<std::uint64_t>(bytes.size() - done, geometry_.sectorBytes - inside));
      source_->readAt(dataOffset + inside, bytes.subspan(done, count));
      done += count;
    }
  }

 private:
  std::shared_ptr<const ByteSource> source_;
  std::vector<std::uint64_t> sectorOffsets_;  // 0 where a track lacks the sector
  DiskGeometry geometry_;
};

// The sectors of the track at `trackStart`, checked to lie inside the disk.
std::vector<Sector> readTrack(const ByteSource& source, std::uint64_t diskStart,
                              std::uint64_t diskEnd, std::uint64_t trackStart, int track,
                              std::uint32_t& sectorBytes) {
  std::vector<Sector> sectors;
  std::uint64_t at = diskStart + trackStart;
  // count starts at 1 so the first header is read; its sector count at byte 4 then sets how many
  // follow, and later headers' counts are ignored.
  int count = 1;
  for (int index = 0; index < count; ++index) {
    std::array<std::uint8_t, kSectorHeaderBytes> header{};
    // Headers and data are checked against this disk's end, not the file's, so a track cannot
    // reach into the next disk.
    requireInside(at, kSectorHeaderBytes, diskEnd, "a sector header");
    source.readAt(at, header);
    if (index == 0) {
      count = loadU16(header, 4);
      if (count == 0 || count > kMaxSectorsPerTrack) {
        throw UnknownDisk("track " + std::to_string(track) + " claims " + std::to_string(count) +
                          " sectors");
      }
    }
    const std::uint8_t sizeCode = header[3];
    const std::uint16_t dataBytes = loadU16(header, 14);
    if (sizeCode > 3) {
      throw UnknownDisk("track " + std::to_string(track) + " has a sector of size code " +
                        std::to_string(sizeCode));
    }
    // Size codes 0 to 3 give 128, 256, 512 and 1,024 bytes.
    const std::uint32_t bytes = 128u << sizeCode;
    // sectorBytes is shared by every track of the disk: the first sector fixes it and any other
    // size is refused.
    if (sectorBytes == 0) sectorBytes = bytes;
    if (bytes != sectorBytes) {
      throw UnknownDisk("sectors of several sizes (" + std::to_string(sectorBytes) + " and " +
                        std::to_string(bytes) + " bytes, on track " + std::to_string(track) + ")");
    }
    // The data length may exceed the size code's bytes; the surplus is skipped, because the next
    // header is found after dataBytes.
    if (dataBytes < bytes) {
      throw UnknownDisk("a sector of track " + std::to_string(track) + " holds " +
                        std::to_string(dataBytes) + " of its " + std::to_string(bytes) + " bytes");
    }
    requireInside(at + kSectorHeaderBytes, dataBytes, diskEnd, "a sector");
    sectors.push_back({header[2], at + kSectorHeaderBytes});
    at += kSectorHeaderBytes + dataBytes;
  }
  // After sorting by record, two sectors with the same record sit side by side, so one pass finds
  // them.
  std::sort(sectors.begin(), sectors.end(),
            [](const Sector& a, const Sector& b) { return a.record < b.record; });
  for (std::size_t index = 1; index < sectors.size(); ++index) {
    if (sectors[index].record == sectors[index - 1].record) {
      throw UnknownDisk("track " + std::to_string(track) + " has two sectors numbered " +
                        std::to_string(sectors[index].record));
    }
  }
  return sectors;
}

DiskChoice readOneDisk(const std::shared_ptr<const ByteSource>& source, std::uint64_t diskStart,
                       std::uint64_t diskBytes, int number) {
  std::array<std::uint8_t, kHeaderBytes> header{};
  source->readAt(diskStart, header);
  const std::uint64_t diskEnd = diskStart + diskBytes;
  std::array<std::uint32_t, kMaxTracks> trackOffsets{};
  // The table ends where the first track begins: a 160-track table is 0x2A0 bytes long.
  std::uint64_t firstTrack = diskBytes;
  for (int track = 0; track < kMaxTracks; ++track) {
    const std::uint32_t offset = loadU32(header, kTrackTableOffset + 4 * track);
    if (offset != 0) firstTrack = std::min<std::uint64_t>(firstTrack, offset);
  }
  if (firstTrack < kTrackTableOffset + 4 * 160) {
    throw UnknownDisk("a track starts inside the header (at byte " + std::to_string(firstTrack) +
                      ")");
  }
  // Entries past the first track's offset would be track data, so they are not read: a first track
  // at 0x2B0 gives (0x2B0 - 0x20) / 4 = 164 entries.
  const int tracks =
      static_cast<int>(std::min<std::uint64_t>(kMaxTracks, (firstTrack - kTrackTableOffset) / 4));
  for (int track = 0; track < tracks; ++track) {
    trackOffsets[track] = loadU32(header, kTrackTableOffset + 4 * track);
  }

  std::uint32_t sectorBytes = 0;
  std::vector<std::vector<Sector>> trackSectors(tracks);
  int usedTracks = 0;
  std::size_t sectorsPerTrack = 0;
  // Empty entries are skipped, yet usedTracks follows the last present track, so a missing track
  // in between stays a run of gaps.
  for (int track = 0; track < tracks; ++track) {
    if (trackOffsets[track] == 0) continue;
    if (trackOffsets[track] >= diskBytes) {
      throw UnknownDisk("track " + std::to_string(track) + " starts past the end of the disk");
    }
    trackSectors[track] =
        readTrack(*source, diskStart, diskEnd, trackOffsets[track], track, sectorBytes);
    // The widest track sets sectorsPerTrack; shorter tracks leave their trailing slots at 0.
    sectorsPerTrack = std::max(sectorsPerTrack, trackSectors[track].size());
    usedTracks = track + 1;
  }
  if (usedTracks == 0) throw UnknownDisk("disk " + std::to_string(number) + " has no tracks");

  std::vector<std::uint64_t> offsets(static_cast<std::size_t>(usedTracks) * sectorsPerTrack, 0);
  for (int track = 0; track < usedTracks; ++track) {
    for (std::size_t index = 0; index < trackSectors[track].size(); ++index) {
      // Sectors take their track's slots by position in record order, not by record number:
      // records 1, 2 and 4 fill slots 0, 1 and 2.
      offsets[track * sectorsPerTrack + index] = trackSectors[track][index].dataOffset;
    }
  }
  DiskGeometry geometry;
  geometry.heads = 2;
  // Tracks alternate heads, so cylinders round up: 77 used tracks make 39 cylinders, and the odd
  // count is padded below with one track of gaps so the slots equal cylinders × 2 × sectors.
  geometry.cylinders = static_cast<std::uint32_t>((usedTracks + 1) / 2);
  geometry.sectorsPerTrack = static_cast<std::uint32_t>(sectorsPerTrack);
  geometry.sectorBytes = sectorBytes;
  if (usedTracks % 2 != 0) offsets.resize(offsets.size() + sectorsPerTrack, 0);

  std::string description = "disk " + std::to_string(number);
  // The disk's name is read from the header's first 17 bytes.
  const std::string name = shownName(std::span(header).first(17));
  if (!name.empty()) description += " \"" + name + "\"";
  description += ", " + mediaName(header[0x1B]) + ", " + std::to_string(geometry.cylinders) +
                 " cylinders, " + std::to_string(sectorsPerTrack) + " sectors of " +
                 std::to_string(sectorBytes) + " bytes a track";
  return {description, std::make_shared<D88Disk>(source, std::move(offsets), geometry)};
}

}  // namespace

// Disks lie back to back; the size at 0x1C of each header says where the next one begins.
std::unique_ptr<DiskContainer> readD88(const std::shared_ptr<const ByteSource>& source) {
  auto container = std::make_unique<DiskContainer>();
  container->kind = "D88 floppy image";
  std::uint64_t at = 0;
  while (at < source->size()) {
    if (container->disks.size() >= kMaxDisks) {
      throw UnknownDisk("more than " + std::to_string(kMaxDisks) + " disks in one file");
    }
    std::array<std::uint8_t, 4> sizeField{};
    requireInside(at, kHeaderBytes, source->size(), "a disk's header");
    source->readAt(at + 0x1C, sizeField);
    const std::uint32_t diskBytes = loadU32(sizeField, 0);
    // Refusing a size below the header's own length also makes `at` grow every pass, so the loop
    // ends.
    if (diskBytes < kHeaderBytes) {
      throw UnknownDisk("disk " + std::to_string(container->disks.size() + 1) + " claims " +
                        std::to_string(diskBytes) + " bytes");
    }
    // The whole disk must lie in the file before readOneDisk reads its header and tracks without
    // further checks against the file.
    requireInside(at, diskBytes, source->size(), "a disk");
    container->disks.push_back(
        readOneDisk(source, at, diskBytes, static_cast<int>(container->disks.size()) + 1));
    at += diskBytes;
  }
  if (container->disks.empty()) throw UnknownDisk("the file holds no disk");
  return container;
}

}  // namespace qa98::volumes
