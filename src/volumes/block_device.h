#pragma once
// A disk as the file system sees it: its sectors one after another, whatever container holds
// them, with the geometry the container gives (for a boot sector without a usable BPB).

#include <cstdint>
#include <memory>
#include <span>

#include "volumes/byte_source.h"

namespace qa98::volumes {

struct DiskGeometry {
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectorsPerTrack = 0;
  std::uint32_t sectorBytes = 0;

  std::uint64_t sectors() const { return std::uint64_t{cylinders} * heads * sectorsPerTrack; }
  std::uint64_t bytes() const { return sectors() * sectorBytes; }
};

class BlockDevice {
 public:
  virtual ~BlockDevice() = default;
  virtual std::uint64_t size() const = 0;
  // Exactly `bytes.size()` bytes from `offset`; throws UnknownDisk past the end or where the
  // container holds no sector.
  virtual void read(std::uint64_t offset, std::span<std::uint8_t> bytes) const = 0;
  virtual DiskGeometry geometry() const = 0;
};

// Sectors that lie one after another in a range of the file (raw images, FDI, HDI, NHD, and a
// partition of a hard disk).
class SourceRange final : public BlockDevice {
 public:
  // Throws UnknownDisk when the range is not inside the source.
  SourceRange(std::shared_ptr<const ByteSource> source, std::uint64_t start, std::uint64_t length,
              DiskGeometry geometry);
  std::uint64_t size() const override { return length_; }
  void read(std::uint64_t offset, std::span<std::uint8_t> bytes) const override;
  DiskGeometry geometry() const override { return geometry_; }

 private:
  std::shared_ptr<const ByteSource> source_;
  std::uint64_t start_;
  std::uint64_t length_;
  DiskGeometry geometry_;
};

// A range of another disk: a partition of a hard disk.
class DeviceRange final : public BlockDevice {
 public:
  // Throws UnknownDisk when the range is not inside the disk.
  DeviceRange(std::shared_ptr<const BlockDevice> disk, std::uint64_t start, std::uint64_t length,
              DiskGeometry geometry);
  std::uint64_t size() const override { return length_; }
  void read(std::uint64_t offset, std::span<std::uint8_t> bytes) const override;
  DiskGeometry geometry() const override { return geometry_; }

 private:
  std::shared_ptr<const BlockDevice> disk_;
  std::uint64_t start_;
  std::uint64_t length_;
  DiskGeometry geometry_;
};

// Little-endian fields of a header.
inline std::uint16_t loadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline std::uint32_t loadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

}  // namespace qa98::volumes
