/*
 * Mounts a FAT12 or FAT16 volume from a block device and serves its folders and files read only.
 * mountFat takes the layout from the boot sector's BPB or, failing that, from a table of standard
 * floppy formats matched by geometry and media byte. It then builds a FatFileSystem, which works
 * out the region offsets, reads the whole FAT into memory once and checks that the FAT covers
 * every cluster. list and open walk folders from the root by name. open turns the file's cluster
 * chain into byte offsets up front, so the FatFile it returns reads the device directly without
 * touching the FAT again.
 */
#include "volumes/fat_file_system.h"

#include <algorithm>
#include <array>
#include <optional>

#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

constexpr std::size_t kEntryBytes = 32;
// Upper bound on the bytes of one FAT copy, so a damaged BPB cannot make the constructor allocate
// a huge buffer.
constexpr std::uint32_t kMaxFatBytes = 1 << 20;
// Bounds the path that list accepts, so an overly deep path is refused before any folder is read.
constexpr std::size_t kMaxFolderDepth = 32;
// Cluster counts that separate FAT12 from FAT16 and FAT16 from FAT32: a count below 4085 is FAT12,
// and one of 65525 or more is refused.
constexpr std::uint32_t kFat12Clusters = 4085;
constexpr std::uint32_t kFat16Clusters = 65525;

constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kVolumeLabel = 0x08;
constexpr std::uint8_t kFolder = 0x10;
// All four low attribute bits at once mark a long-name piece rather than a real entry;
// parseEntries skips those.
constexpr std::uint8_t kLongNamePart = kReadOnly | kHidden | kSystem | kVolumeLabel;

// The shape of a volume in the BPB's units; the FatFileSystem constructor turns it into byte
// offsets.
struct Layout {
  std::uint32_t sectorBytes = 0;
  std::uint32_t clusterSectors = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatCount = 0;
  std::uint32_t rootEntries = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t fatSectors = 0;
  std::uint8_t media = 0;
};

bool isPowerOfTwo(std::uint32_t value) {
  return value != 0 && (value & (value - 1)) == 0;
}

// The BPB of the boot sector, or nothing when it cannot be used.
std::optional<Layout> layoutFromBpb(std::span<const std::uint8_t> boot) {
  Layout layout;
  layout.sectorBytes = loadU16(boot, 0x0B);
  layout.clusterSectors = boot[0x0D];
  layout.reservedSectors = loadU16(boot, 0x0E);
  layout.fatCount = boot[0x10];
  layout.rootEntries = loadU16(boot, 0x11);
  layout.totalSectors = loadU16(boot, 0x13);
  layout.media = boot[0x15];
  layout.fatSectors = loadU16(boot, 0x16);
  // A 16-bit count of 0 means the volume is too large for that field, and the 32-bit count at 0x20
  // holds the size instead.
  if (layout.totalSectors == 0) layout.totalSectors = loadU32(boot, 0x20);
  // Any field outside these ranges makes the whole BPB unusable, so mountFat falls back to the
  // standard formats rather than trusting part of it.
  const bool usable =
      (layout.sectorBytes == 256 || layout.sectorBytes == 512 || layout.sectorBytes == 1024) &&
      isPowerOfTwo(layout.clusterSectors) && layout.clusterSectors <= 128 &&
      layout.reservedSectors >= 1 && layout.fatCount >= 1 && layout.fatCount <= 4 &&
      layout.rootEntries > 0 && layout.totalSectors > 0 && layout.fatSectors > 0 &&
      layout.media >= 0xF0;
  if (!usable) return std::nullopt;
  return layout;
}

// The standard formats, by the container's geometry and the media byte.
std::optional<Layout> standardLayout(const DiskGeometry& geometry, std::uint8_t media) {
  struct Standard {
    DiskGeometry geometry;
    Layout layout;
  };
  // Each row pairs a container geometry (cylinders, heads, sectors per track, sector bytes) with a
  // layout in Layout's field order; e.g. 80 by 2 by 18 at 512 bytes is 2880 sectors, matching that
  // row's total.
  static constexpr Standard kStandards[] = {
      {{77, 2, 8, 1024}, {1024, 1, 1, 2, 192, 1232, 2, 0xFE}},
      {{80, 2, 18, 512}, {512, 1, 1, 2, 224, 2880, 9, 0xF0}},
      {{80, 2, 9, 512}, {512, 2, 1, 2, 112, 1440, 3, 0xF9}},
      {{80, 2, 8, 512}, {512, 2, 1, 2, 112, 1280, 2, 0xFB}},
  };
  for (const Standard& standard : kStandards) {
    const DiskGeometry& known = standard.geometry;
    if (known.cylinders == geometry.cylinders && known.heads == geometry.heads &&
        known.sectorsPerTrack == geometry.sectorsPerTrack &&
        known.sectorBytes == geometry.sectorBytes && standard.layout.media == media) {
      return standard.layout;
    }
  }
  return std::nullopt;
}

std::string hexByte(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // High nibble then low nibble, e.g. 0xF9 gives "0xF9".
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// A file read through its chain of clusters, worked out when it was opened.
class FatFile final : public pc98::VolumeFile {
 public:
  // clusterOffsets holds the device byte offset of each cluster in file order, so position /
  // clusterBytes indexes it directly.
  FatFile(std::shared_ptr<const BlockDevice> disk, std::vector<std::uint64_t> clusterOffsets,
          std::uint32_t clusterBytes, std::uint64_t size)
      : disk_(std::move(disk)),
        clusterOffsets_(std::move(clusterOffsets)),
        clusterBytes_(clusterBytes),
        size_(size) {}

  std::size_t read(std::span<std::uint8_t> bytes) override {
    std::size_t done = 0;
    try {
      while (done < bytes.size() && position_ < size_) {
        const std::uint64_t cluster = position_ / clusterBytes_;
        const std::uint64_t inside = position_ % clusterBytes_;
        // Each pass stops at the smallest of the room left in bytes, the end of the current
        // cluster and the end of the file, since consecutive clusters need not be adjacent on the
        // device; e.g. with 1024-byte clusters at position 1000, a 100-byte read copies 24 bytes,
        // then 76 from the next cluster.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
            {bytes.size() - done, clusterBytes_ - inside, size_ - position_}));
        disk_->read(clusterOffsets_[cluster] + inside, bytes.subspan(done, count));
        done += count;
        position_ += count;
      }
    } catch (const UnknownDisk&) {
      position_ = size_;  // a read error ends the file
    }
    // Bytes copied before an error are still returned; every later read returns 0, which
    // readWholeFile takes as a file that ends early.
    return done;
  }

 private:
  std::shared_ptr<const BlockDevice> disk_;
  std::vector<std::uint64_t> clusterOffsets_;
  std::uint32_t clusterBytes_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

class FatFileSystem final : public FileSystem {
 public:
  // Lays the volume out as reserved sectors, fatCount copies of the FAT, the fixed root folder,
  // then clusters numbered from 2. For the 1.44 MB standard: FAT at 512, root at 512 + 2*4608 =
  // 9728, 224*32 = 7168 bytes of root, data at 16896 (sector 33), so (2880 - 33) / 1 = 2847
  // clusters, a FAT12.
  FatFileSystem(std::shared_ptr<const BlockDevice> disk, const Layout& layout)
      : disk_(std::move(disk)), layout_(layout) {
    const std::uint64_t sectorBytes = layout.sectorBytes;
    const std::uint64_t fatBytes = std::uint64_t{layout.fatSectors} * sectorBytes;
    if (fatBytes > kMaxFatBytes)
      throw UnknownDisk("a FAT of " + std::to_string(fatBytes) + " bytes");
    fatOffset_ = std::uint64_t{layout.reservedSectors} * sectorBytes;
    rootOffset_ = fatOffset_ + layout.fatCount * fatBytes;
    const std::uint64_t rootBytes = std::uint64_t{layout.rootEntries} * kEntryBytes;
    const std::uint64_t rootSectors = (rootBytes + sectorBytes - 1) / sectorBytes;
    dataOffset_ = rootOffset_ + rootSectors * sectorBytes;
    const std::uint64_t firstDataSector = dataOffset_ / sectorBytes;
    if (firstDataSector >= layout.totalSectors) {
      throw UnknownDisk("the FAT and root folder fill the whole volume of " +
                        std::to_string(layout.totalSectors) + " sectors");
    }
    clusterCount_ =
        static_cast<std::uint32_t>((layout.totalSectors - firstDataSector) / layout.clusterSectors);
    if (clusterCount_ >= kFat16Clusters) {
      throw UnknownDisk(std::to_string(clusterCount_) + " clusters: FAT32 is not read");
    }
    isFat12_ = clusterCount_ < kFat12Clusters;
    clusterBytes_ = layout.clusterSectors * layout.sectorBytes;
    // Checks, before the FAT is read, that everything up to the first cluster lies on the device.
    requireInside(0, dataOffset_, disk_->size(), "the FAT and the root folder");
    // A FAT12 entry is 1.5 bytes and nextCluster reads two bytes at cluster + cluster/2, so one
    // extra byte keeps the highest cluster's read inside fat_; for 2847 clusters that is 2849*3/2
    // + 1 = 4274 of the 4608 bytes.
    const std::uint64_t neededFatBytes = isFat12_ ? (std::uint64_t{clusterCount_} + 2) * 3 / 2 + 1
                                                  : (std::uint64_t{clusterCount_} + 2) * 2;
    if (neededFatBytes > fatBytes) {
      throw UnknownDisk("a FAT of " + std::to_string(fatBytes) + " bytes for " +
                        std::to_string(clusterCount_) + " clusters");
    }
    // Only the first FAT copy is read; the others are never consulted.
    fat_.resize(static_cast<std::size_t>(fatBytes));
    disk_->read(fatOffset_, fat_);
  }

  const char* kind() const { return isFat12_ ? "FAT12" : "FAT16"; }

  // Walks the path from the root one name at a time, comparing names as DOS does; seen holds each
  // folder's first cluster, so a subfolder entry that points back at a folder on the way is
  // refused rather than followed.
  std::vector<FileEntry> list(const FolderPath& folder) const override {
    if (folder.size() > kMaxFolderDepth) throw UnknownDisk("folders nested too deep");
    std::vector<std::uint32_t> seen;  // first clusters of the folders on the way
    std::vector<Raw> entries = readRootFolder();
    for (const std::string& name : folder) {
      const Raw* next = nullptr;
      for (const Raw& entry : entries) {
        // There is no break, so when two folder entries share a name the last one wins.
        if (entry.entry.isFolder && isSameDosName(entry.entry.name, name)) next = &entry;
      }
      if (next == nullptr) throw UnknownDisk("no folder " + shownName(name));
      const std::uint32_t cluster = next->firstCluster;
      if (std::find(seen.begin(), seen.end(), cluster) != seen.end()) {
        throw UnknownDisk("the folder " + shownName(name) + " holds itself");
      }
      seen.push_back(cluster);
      entries = readFolderAt(cluster);
    }
    std::vector<FileEntry> result;
    result.reserve(entries.size());
    for (Raw& entry : entries) result.push_back(std::move(entry.entry));
    return result;
  }

  std::unique_ptr<pc98::VolumeFile> open(const FolderPath& folder,
                                         const FileEntry& file) const override {
    // Finds the folder again from the root rather than trusting the entry passed in, matches the
    // file by exact name, and takes its size and first cluster from the disk's entry.
    const std::vector<Raw> entries = folder.empty() ? readRootFolder() : folderEntries(folder);
    for (const Raw& entry : entries) {
      if (entry.entry.isFolder || entry.entry.name != file.name) continue;
      // Rounds the size up to whole clusters, e.g. 1500 bytes in 1024-byte clusters needs 2, and
      // chain checks that the FAT links exactly that many.
      const std::uint64_t clusters = (entry.entry.size + clusterBytes_ - 1) / clusterBytes_;
      std::vector<std::uint64_t> offsets;
      for (std::uint32_t cluster : chain(entry.firstCluster, clusters, file.name)) {
        offsets.push_back(clusterOffset(cluster));
      }
      return std::make_unique<FatFile>(disk_, std::move(offsets), clusterBytes_, entry.entry.size);
    }
    throw UnknownDisk("no file " + shownName(file.name) + " in " + shownFolder(folder));
  }

 private:
  // A FileEntry plus its first cluster, which callers of list never see but open and folder walks
  // need.
  struct Raw {
    FileEntry entry;
    std::uint32_t firstCluster = 0;
  };

  std::vector<Raw> folderEntries(const FolderPath& folder) const {
    // Recursion resolves the parent first, so the path is walked from the root with one folder
    // read per level.
    FolderPath parent(folder.begin(), folder.end() - 1);
    for (const Raw& entry : parent.empty() ? readRootFolder() : folderEntries(parent)) {
      if (entry.entry.isFolder && isSameDosName(entry.entry.name, folder.back())) {
        return readFolderAt(entry.firstCluster);
      }
    }
    throw UnknownDisk("no folder " + shownFolder(folder));
  }

  std::uint64_t clusterOffset(std::uint32_t cluster) const {
    // Clusters are numbered from 2, so cluster 2 starts at dataOffset_; callers pass only clusters
    // that chain has range-checked.
    return dataOffset_ + std::uint64_t{cluster - 2} * clusterBytes_;
  }

  std::uint32_t nextCluster(std::uint32_t cluster) const {
    if (isFat12_) {
      // FAT12 packs two 12-bit entries into three bytes: cluster 3 reads the 16 bits at byte 4 and
      // keeps the top 12, while cluster 2 reads those at byte 3 and keeps the low 12.
      const std::size_t at = cluster + cluster / 2;
      const std::uint32_t pair = loadU16(fat_, at);
      return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF;
    }
    return loadU16(fat_, std::size_t{cluster} * 2);
  }

  bool isEndOfChain(std::uint32_t value) const {
    // Values from 0xFF8 (FAT12) or 0xFFF8 (FAT16) upward end a chain; a free or bad-cluster value
    // is not an end and fails chain's range check on the next turn.
    return isFat12_ ? value >= 0xFF8 : value >= 0xFFF8;
  }

  // `wanted` clusters of the chain from `first` (all of it when `wanted` is 0: a folder).
  std::vector<std::uint32_t> chain(std::uint32_t first, std::uint64_t wanted,
                                   const std::string& name) const {
    std::vector<std::uint32_t> clusters;
    // One flag per cluster number up to the highest, so a loop is found after at most
    // clusterCount_ steps.
    std::vector<bool> visited(std::size_t{clusterCount_} + 2, false);
    std::uint32_t cluster = first;
    const bool whole = wanted == 0;
    // A file needing more clusters than the volume has cannot be whole, so it is refused before
    // walking.
    if (!whole && wanted > clusterCount_) {
      throw UnknownDisk(shownName(name) + " is larger than the volume");
    }
    while (whole || clusters.size() < wanted) {
      if (cluster < 2 || cluster >= clusterCount_ + 2) {
        throw UnknownDisk("the clusters of " + shownName(name) + " leave the volume at " +
                          std::to_string(cluster));
      }
      if (visited[cluster]) {
        throw UnknownDisk("the clusters of " + shownName(name) + " loop at cluster " +
                          std::to_string(cluster));
      }
      visited[cluster] = true;
      clusters.push_back(cluster);
      const std::uint32_t next = nextCluster(cluster);
      if (isEndOfChain(next)) {
        // An end mark before the count is reached means the entry's size claims more than the
        // chain holds; a longer chain is simply cut at wanted.
        if (!whole && clusters.size() < wanted) {
          throw UnknownDisk(shownName(name) + " is longer than its clusters");
        }
        break;
      }
      cluster = next;
    }
    return clusters;
  }

  std::vector<Raw> readRootFolder() const {
    // The root folder is a fixed run of rootEntries entries between the FATs and the data, read in
    // one go.
    std::vector<std::uint8_t> bytes(std::size_t{layout_.rootEntries} * kEntryBytes);
    disk_->read(rootOffset_, bytes);
    std::vector<Raw> entries;
    parseEntries(bytes, entries);
    return entries;
  }

  std::vector<Raw> readFolderAt(std::uint32_t first) const {
    std::vector<Raw> entries;
    std::vector<std::uint8_t> bytes(clusterBytes_);
    // A folder other than the root has no size, so its whole chain is followed one cluster at a
    // time until the chain ends or an end-of-folder entry appears.
    for (std::uint32_t cluster : chain(first, 0, "a folder")) {
      disk_->read(clusterOffset(cluster), bytes);
      if (!parseEntries(bytes, entries)) break;
    }
    return entries;
  }

  // Appends the entries of one piece of a folder; false at the folder's end mark.
  bool parseEntries(std::span<const std::uint8_t> bytes, std::vector<Raw>& entries) const {
    for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
      const std::span<const std::uint8_t> entry = bytes.subspan(at, kEntryBytes);
      // A first byte of 0 marks the end of the folder: nothing after it is read, even in later
      // clusters.
      if (entry[0] == 0x00) return false;
      if (entry[0] == 0xE5) continue;  // deleted
      const std::uint8_t attributes = entry[11];
      if ((attributes & kLongNamePart) == kLongNamePart || (attributes & kVolumeLabel) != 0) {
        continue;
      }
      std::string base(reinterpret_cast<const char*>(entry.data()), 8);
      std::string extension(reinterpret_cast<const char*>(entry.data()) + 8, 3);
      if (base[0] == 0x05) base[0] = static_cast<char>(0xE5);  // a lead byte 0xE5, stored so
      while (!base.empty() && base.back() == ' ') base.pop_back();
      while (!extension.empty() && extension.back() == ' ') extension.pop_back();
      // The . and .. entries point at the folder itself and its parent; they are dropped so
      // listings hold only real children and path walks cannot step through them.
      if (base == "." || base == "..") continue;
      Raw raw;
      raw.entry.name = base;
      if (!extension.empty()) raw.entry.name.append(".").append(extension);
      raw.entry.isFolder = (attributes & kFolder) != 0;
      raw.entry.isHidden = (attributes & (kHidden | kSystem)) != 0;
      raw.entry.dosTime = loadU16(entry, 22);
      raw.entry.dosDate = loadU16(entry, 24);
      // A folder's size field is not used; folders report 0.
      raw.entry.size = raw.entry.isFolder ? 0 : loadU32(entry, 28);
      // Only the low 16 bits of the first cluster are read, which is all that FAT12 and FAT16 use.
      raw.firstCluster = loadU16(entry, 26);
      entries.push_back(std::move(raw));
    }
    return true;
  }

  std::shared_ptr<const BlockDevice> disk_;
  Layout layout_;
  std::uint64_t fatOffset_ = 0;
  std::uint64_t rootOffset_ = 0;
  std::uint64_t dataOffset_ = 0;
  std::uint32_t clusterCount_ = 0;
  std::uint32_t clusterBytes_ = 0;
  bool isFat12_ = true;
  // The first FAT copy, whole, as read by the constructor; all chain walking reads from here.
  std::vector<std::uint8_t> fat_;
};

}  // namespace

std::shared_ptr<const FileSystem> mountFat(std::shared_ptr<const BlockDevice> disk) {
  const DiskGeometry geometry = disk->geometry();
  // Only the first 64 bytes are needed, since every BPB field read lies below offset 0x24.
  std::array<std::uint8_t, 64> boot{};
  disk->read(0, boot);
  std::optional<Layout> layout = layoutFromBpb(boot);
  std::string note;
  if (!layout) {
    // DOS read the media byte from the first byte of the FAT, in the sector after the boot
    // sector.
    std::array<std::uint8_t, 1> media{};
    // On a device no larger than one sector the byte stays 0, which no standard format has, so the
    // mount fails below.
    if (geometry.sectorBytes != 0 && disk->size() > geometry.sectorBytes) {
      disk->read(geometry.sectorBytes, media);
    }
    layout = standardLayout(geometry, media[0]);
    if (!layout) {
      throw UnknownDisk("no usable BPB, and no standard format has media byte " +
                        hexByte(media[0]) + " on this geometry");
    }
    note =
        "no usable BPB: read by media byte " + hexByte(media[0]) + " and the container's geometry";
  }
  // The constructor can still throw UnknownDisk when the layout does not fit the device.
  auto files = std::make_shared<FatFileSystem>(std::move(disk), *layout);
  // The first note names the FAT kind and sector size; the second, added only on the fallback
  // path, says the layout came from the media byte and geometry.
  files->notes.push_back(std::string(files->kind()) + ", " + std::to_string(layout->sectorBytes) +
                         "-byte sectors");
  if (!note.empty()) files->notes.push_back(note);
  return files;
}

}  // namespace qa98::volumes
