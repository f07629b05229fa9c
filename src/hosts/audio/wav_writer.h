#pragma once
// Writes 16-bit mono PCM samples to a RIFF WAVE file. The header's sizes are brought up to
// date after every append, so the file is complete and playable however the program ends.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace qa98::host {

class WavWriter {
 public:
  // RIFF sizes are 32-bit: a WAV file holds at most this many samples, just under 4 GB.
  static constexpr std::uint64_t kMaximumSamples = (0xFFFF'FFFFull - 44) / 2;

  // `maximumSamples` lowers the limit (for tests); never above kMaximumSamples.
  explicit WavWriter(std::uint64_t maximumSamples = kMaximumSamples);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or truncates the file and writes the header of an empty recording. On failure
  // returns false with a message naming the file in `error`.
  bool open(const std::filesystem::path& path, int sampleRate, std::string& error);
  bool isOpen() const { return file_ != nullptr; }

  // Appends samples and updates the header. False when a write failed (the disk is full, say)
  // or the file is full: the file is then closed, and what was written before stays valid.
  bool append(std::span<const std::int16_t> samples);
  void close();
  // True once append stopped at the limit of the format rather than at a failed write.
  bool reachedLimit() const { return reachedLimit_; }

 private:
  bool writeHeader();

  std::FILE* file_ = nullptr;
  int sampleRate_ = 0;
  std::uint64_t sampleCount_ = 0;
  std::uint64_t maximumSamples_;
  bool reachedLimit_ = false;
};

}  // namespace qa98::host
