// The containers with a plain run of sectors after a header (FDI, HDI, NHD) or none (raw
// floppy images, told by their size), and the choice among them by header and file name.

#include <algorithm>
#include <array>
#include <cctype>

#include "volumes/disk_containers.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

// Caps a header's claimed length at 1 MiB for FDI, HDI and NHD alike.
constexpr std::uint32_t kMaxHeaderBytes = 1 << 20;

// Where the sectors start in the file and how they are laid out; raw images keep headerBytes at 0.
struct LaidOut {
  std::uint64_t headerBytes = 0;
  DiskGeometry geometry;
};

std::string describe(const DiskGeometry& geometry) {
  return std::to_string(geometry.cylinders) + " cylinders, " + std::to_string(geometry.heads) +
         " heads, " + std::to_string(geometry.sectorsPerTrack) + " sectors of " +
         std::to_string(geometry.sectorBytes) + " bytes a track";
}

// The geometry a header gives, checked against what a PC-98 disk can be and against the file.
void checkLayout(const LaidOut& layout, std::uint64_t claimedBytes, std::uint32_t maxHeads,
                 const ByteSource& source, const char* kind) {
  const DiskGeometry& geometry = layout.geometry;
  const std::uint32_t bytes = geometry.sectorBytes;
  // Sector sizes are the four powers of two from 128 to 1,024.
  if (bytes != 128 && bytes != 256 && bytes != 512 && bytes != 1024) {
    throw UnknownDisk(std::string(kind) + " header: sectors of " + std::to_string(bytes) +
                      " bytes");
  }
  // maxHeads is 2 for FDI and 16 for the hard-disk images; 255 sectors a track and 65,535
  // cylinders bound the rest.
  if (geometry.sectorsPerTrack == 0 || geometry.sectorsPerTrack > 255 || geometry.heads == 0 ||
      geometry.heads > maxHeads || geometry.cylinders == 0 || geometry.cylinders > 65535) {
    throw UnknownDisk(std::string(kind) + " header: a geometry of " + describe(geometry));
  }
  // The header's disk size must equal what geometry.bytes() reckons from the four fields.
  if (claimedBytes != geometry.bytes()) {
    throw UnknownDisk(std::string(kind) + " header: " + std::to_string(claimedBytes) +
                      " bytes of disk do not match " + describe(geometry));
  }
  // Checked by subtraction so a large headerBytes cannot overflow the sum; the header and disk
  // together must fit in the file.
  if (layout.headerBytes > source.size() || geometry.bytes() > source.size() - layout.headerBytes) {
    throw UnknownDisk(std::string(kind) + " image holds fewer bytes than its header says (" +
                      std::to_string(source.size()) + " of " +
                      std::to_string(layout.headerBytes + geometry.bytes()) + ")");
  }
}

std::shared_ptr<const BlockDevice> wholeDisk(const std::shared_ptr<const ByteSource>& source,
                                             const LaidOut& layout) {
  // The disk is the geometry.bytes() bytes that follow the header in the source.
  return std::make_shared<SourceRange>(source, layout.headerBytes, layout.geometry.bytes(),
                                       layout.geometry);
}

// FDI and HDI share one 32-byte header: reserved, type, header size, disk size, sector size,
// sectors a track, heads, cylinders.
LaidOut readCommonHeader(const ByteSource& source, std::uint64_t& claimedBytes, const char* kind) {
  std::array<std::uint8_t, 32> header{};
  if (source.size() < header.size()) throw UnknownDisk(std::string(kind) + " header cut short");
  source.readAt(0, header);
  LaidOut layout;
  // Fields sit at 8, 12, 16, 20, 24 and 28, four bytes each; bytes 0 to 7 are not read.
  layout.headerBytes = loadU32(header, 8);
  claimedBytes = loadU32(header, 12);
  layout.geometry.sectorBytes = loadU32(header, 16);
  layout.geometry.sectorsPerTrack = loadU32(header, 20);
  layout.geometry.heads = loadU32(header, 24);
  layout.geometry.cylinders = loadU32(header, 28);
  // The header may be no shorter than these 32 bytes nor longer than kMaxHeaderBytes.
  if (layout.headerBytes < header.size() || layout.headerBytes > kMaxHeaderBytes) {
    throw UnknownDisk(std::string(kind) + " header claims " + std::to_string(layout.headerBytes) +
                      " bytes");
  }
  return layout;
}

std::string lowerExtension(std::string_view fileName) {
  // The last dot decides: "a.tar.gz" gives "gz", and a name without a dot gives an empty string.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(fileName.substr(dot + 1));
  for (char& character : extension) {
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  }
  return extension;
}

bool hasNhdSignature(const ByteSource& source) {
  // The 15 bytes include the terminating NUL.
  constexpr std::string_view kSignature("T98HDDIMAGE.R0\0", 15);
  std::array<std::uint8_t, 15> start{};
  if (source.size() < start.size()) return false;
  source.readAt(0, start);
  return std::equal(
      start.begin(), start.end(), kSignature.begin(),
      [](std::uint8_t byte, char expected) { return byte == static_cast<std::uint8_t>(expected); });
}

}  // namespace

std::unique_ptr<DiskContainer> readFdi(const std::shared_ptr<const ByteSource>& source) {
  std::uint64_t claimed = 0;
  const LaidOut layout = readCommonHeader(*source, claimed, "FDI");
  checkLayout(layout, claimed, 2, *source, "FDI");
  auto container = std::make_unique<DiskContainer>();
  container->kind = "FDI floppy image";
  container->disks.push_back({"disk 1, " + describe(layout.geometry), wholeDisk(source, layout)});
  return container;
}

std::unique_ptr<DiskContainer> readHdi(const std::shared_ptr<const ByteSource>& source) {
  std::uint64_t claimed = 0;
  const LaidOut layout = readCommonHeader(*source, claimed, "HDI");
  checkLayout(layout, claimed, 16, *source, "HDI");
  auto container = std::make_unique<DiskContainer>();
  container->kind = "HDI hard-disk image, " + describe(layout.geometry);
  container->isHardDisk = true;
  container->disks = readPartitions(wholeDisk(source, layout));
  return container;
}

std::unique_ptr<DiskContainer> readNhd(const std::shared_ptr<const ByteSource>& source) {
  std::array<std::uint8_t, 0x120> header{};
  // A header may not be under 0x200 bytes, so a smaller file cannot be an NHD.
  if (source->size() < 0x200 || !hasNhdSignature(*source)) {
    throw UnknownDisk("NHD header missing");
  }
  source->readAt(0, header);
  LaidOut layout;
  layout.headerBytes = loadU32(header, 0x110);
  layout.geometry.cylinders = loadU32(header, 0x114);
  layout.geometry.heads = loadU16(header, 0x118);
  layout.geometry.sectorsPerTrack = loadU16(header, 0x11A);
  layout.geometry.sectorBytes = loadU16(header, 0x11C);
  if (layout.headerBytes < 0x200 || layout.headerBytes > kMaxHeaderBytes) {
    throw UnknownDisk("NHD header claims " + std::to_string(layout.headerBytes) + " bytes");
  }
  // The claimed size is the geometry's own, so only the field ranges and the file's length are
  // tested here.
  checkLayout(layout, layout.geometry.bytes(), 16, *source, "NHD");
  auto container = std::make_unique<DiskContainer>();
  container->kind = "NHD hard-disk image, " + describe(layout.geometry);
  container->isHardDisk = true;
  container->disks = readPartitions(wholeDisk(source, layout));
  return container;
}

std::unique_ptr<DiskContainer> readRawFloppy(const std::shared_ptr<const ByteSource>& source) {
  struct Format {
    std::uint64_t bytes;
    DiskGeometry geometry;
    const char* name;
  };
  // Told apart only by exact file size; 1,261,568 = 77 × 2 × 8 × 1,024.
  static constexpr Format kFormats[] = {
      {1'261'568, {77, 2, 8, 1024}, "raw 2HD floppy image (1.2 MB, 1,024-byte sectors)"},
      {1'474'560, {80, 2, 18, 512}, "raw 1.44 MB floppy image"},
      {737'280, {80, 2, 9, 512}, "raw 720 KB floppy image"},
      {655'360, {80, 2, 8, 512}, "raw 640 KB floppy image"},
  };
  for (const Format& format : kFormats) {
    if (source->size() != format.bytes) continue;
    auto container = std::make_unique<DiskContainer>();
    container->kind = format.name;
    LaidOut layout;
    layout.geometry = format.geometry;
    // headerBytes stays 0, so the whole file is the disk.
    container->disks.push_back({"disk 1, " + describe(format.geometry), wholeDisk(source, layout)});
    return container;
  }
  return nullptr;
}

std::unique_ptr<DiskContainer> readDiskContainer(const std::shared_ptr<const ByteSource>& source,
                                                 std::string_view fileName) {
  // A known extension picks the reader and its UnknownDisk is passed on; the NHD signature is
  // looked for under any name.
  const std::string extension = lowerExtension(fileName);
  if (extension == "d88" || extension == "d98" || extension == "88d" || extension == "98d") {
    return readD88(source);
  }
  if (extension == "fdi") return readFdi(source);
  if (extension == "hdi") return readHdi(source);
  if (extension == "nhd" || hasNhdSignature(*source)) return readNhd(source);
  // A raw size match comes before the HDM-family error, so an .hdm file of 1.44 MB is read as that
  // format.
  if (auto raw = readRawFloppy(source)) return raw;
  if (extension == "hdm" || extension == "tfd" || extension == "xdf") {
    throw UnknownDisk("a raw 2HD image holds 1,261,568 bytes; this one holds " +
                      std::to_string(source->size()));
  }
  // A file named otherwise: the headers that say what they are.
  for (auto reader : {readD88, readFdi, readHdi}) {
    // The header readers are tried in turn and the first to succeed is kept; their failures are
    // swallowed, so an unknown file yields null rather than an error.
    try {
      return reader(source);
    } catch (const UnknownDisk&) {
    }
  }
  return nullptr;
}

}  // namespace qa98::volumes
