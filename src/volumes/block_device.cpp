/*
 * Each range checks its bounds once at construction and again on each read, then adds its start to
 * the offset and passes the read on. SourceRange reads from a byte source, and DeviceRange reads
 * from another block device. A partition's reads therefore pass through both the partition's and
 * the disk's checks.
 */
#include "volumes/block_device.h"

namespace qa98::volumes {

SourceRange::SourceRange(std::shared_ptr<const ByteSource> source, std::uint64_t start,
                         std::uint64_t length, DiskGeometry geometry)
    : source_(std::move(source)), start_(start), length_(length), geometry_(geometry) {
  requireInside(start_, length_, source_->size(), "the disk");
}

void SourceRange::read(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  // A read must lie wholly inside the range; otherwise requireInside throws before the source is
  // touched.
  requireInside(offset, bytes.size(), length_, "a read of the disk");
  source_->readAt(start_ + offset, bytes);
}

DeviceRange::DeviceRange(std::shared_ptr<const BlockDevice> disk, std::uint64_t start,
                         std::uint64_t length, DiskGeometry geometry)
    : disk_(std::move(disk)), start_(start), length_(length), geometry_(geometry) {
  requireInside(start_, length_, disk_->size(), "the partition");
}

void DeviceRange::read(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  requireInside(offset, bytes.size(), length_, "a read of the partition");
  disk_->read(start_ + offset, bytes);
}

}  // namespace qa98::volumes
