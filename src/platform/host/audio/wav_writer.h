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
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or truncates the file and writes the header of an empty recording. On failure
  // returns false with a message naming the file in `error`.
  bool open(const std::filesystem::path& path, int sampleRate, std::string& error);
  bool isOpen() const { return file_ != nullptr; }

  // Appends samples and updates the header. False once a write has failed (the disk is
  // full, say): the recording then stops, and what was written before stays valid.
  bool append(std::span<const std::int16_t> samples);
  void close();

  std::uint64_t sampleCount() const { return sampleCount_; }

 private:
  bool writeHeader();

  std::FILE* file_ = nullptr;
  int sampleRate_ = 0;
  std::uint64_t sampleCount_ = 0;
};

}  // namespace qa98::host
