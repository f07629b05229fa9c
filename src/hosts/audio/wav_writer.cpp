/*
 * Writes a 44-byte header and then little-endian 16-bit samples. After each append the header is
 * rewritten with the new sizes, and the file position returns to the end. open truncates and
 * writes an empty header; append stops at maximumSamples_. A failed write and a full file both
 * close the file; reachedLimit_ tells which. close does nothing when no file is open, so the
 * destructor may call it after a failure.
 */
#include "hosts/audio/wav_writer.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace qa98::host {

namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;
// 0xFFFFFFFF minus 44, halved, is 2147483625 samples; their 4294967250 data bytes plus the 36
// header bytes still fit the 32-bit RIFF size.
static_assert(WavWriter::kMaximumSamples == (0xFFFF'FFFFull - kHeaderBytes) / kBytesPerSample);

void putLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int index = 0; index < bytes; ++index)
    at[index] = static_cast<std::uint8_t>(value >> (8 * index));
}

}  // namespace

WavWriter::WavWriter(std::uint64_t maximumSamples)
    : maximumSamples_(maximumSamples < kMaximumSamples ? maximumSamples : kMaximumSamples) {}

WavWriter::~WavWriter() {
  close();
}

bool WavWriter::open(const std::filesystem::path& path, int sampleRate, std::string& error) {
  // Opening again first closes any file already open.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  sampleRate_ = sampleRate;
  sampleCount_ = 0;
  reachedLimit_ = false;
  if (!writeHeader()) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    close();
    return false;
  }
  return true;
}

bool WavWriter::writeHeader() {
  // sampleCount_ never exceeds maximumSamples_, so the byte count fits in 32 bits.
  const auto dataBytes = static_cast<std::uint32_t>(sampleCount_ * kBytesPerSample);
  std::array<std::uint8_t, kHeaderBytes> header{};
  std::memcpy(&header[0], "RIFF", 4);
  // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the data.
  putLittleEndian(&header[4], static_cast<std::uint32_t>(kHeaderBytes - 8) + dataBytes, 4);
  std::memcpy(&header[8], "WAVEfmt ", 8);
  putLittleEndian(&header[16], 16, 4);  // size of the format chunk
  putLittleEndian(&header[20], 1, 2);   // PCM
  putLittleEndian(&header[22], 1, 2);   // mono
  putLittleEndian(&header[24], static_cast<std::uint32_t>(sampleRate_), 4);
  // The byte rate, 88200 at 44100 Hz.
  putLittleEndian(&header[28], static_cast<std::uint32_t>(sampleRate_ * kBytesPerSample), 4);
  putLittleEndian(&header[32], kBytesPerSample, 2);
  putLittleEndian(&header[34], 16, 2);  // bits per sample
  std::memcpy(&header[36], "data", 4);
  putLittleEndian(&header[40], dataBytes, 4);
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) return false;
  // The seek back to the end is needed so that the next append lands after the data, not over the
  // header.
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  return std::fflush(file_) == 0;
}

bool WavWriter::append(std::span<const std::int16_t> samples) {
  if (file_ == nullptr) return false;
  // No underflow: sampleCount_ is at most maximumSamples_.
  const std::uint64_t room = maximumSamples_ - sampleCount_;
  const std::size_t count = samples.size() < room ? samples.size() : static_cast<std::size_t>(room);
  std::array<std::uint8_t, 4096> bytes;
  std::size_t done = 0;
  while (done < count) {
    std::size_t batch = 0;
    // Batches of at most 2048 samples fill the 4096-byte buffer.
    for (; batch < bytes.size() / kBytesPerSample && done + batch < count; ++batch) {
      putLittleEndian(&bytes[batch * kBytesPerSample],
                      static_cast<std::uint16_t>(samples[done + batch]), kBytesPerSample);
    }
    const std::size_t batchBytes = batch * kBytesPerSample;
    if (std::fwrite(bytes.data(), 1, batchBytes, file_) != batchBytes) {
      close();
      return false;
    }
    done += batch;
    sampleCount_ += batch;
  }
  if (!writeHeader()) {
    close();
    return false;
  }
  // A block that fits exactly keeps the file open, even at the limit; the next non-empty append
  // then writes nothing and reports the limit. With limit 10, 7 written and 5 more given, 3 are
  // written and false returned.
  if (count == samples.size()) return true;
  // Full: the file is complete as it stands, and nothing more can go into it.
  reachedLimit_ = true;
  close();
  return false;
}

void WavWriter::close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace qa98::host
