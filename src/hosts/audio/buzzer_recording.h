#pragma once
// The buzzer's events as a host takes them from the machine, and the --wav recording: the
// plain square wave, every edge on the exact sample of its virtual time, written to a WAV
// file that stays complete however the run ends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/audio/buzzer_wave.h"
#include "hosts/audio/wav_writer.h"
#include "machine/machine.h"

namespace qa98::host {

struct BuzzerEvents {
  std::vector<pc98::BuzzerEdge> edges;
  std::vector<pc98::BellEvent> bells;
  std::uint64_t nowNanoseconds = 0;  // virtual time when they were taken
};

// Takes the machine's pending edges and bells into `events` (they are then gone from the
// machine); `events` keeps its vectors' memory from one take to the next.
void takeBuzzerEvents(pc98::Machine& machine, BuzzerEvents& events);

// Renders `events` into `wave`, in time order, up to their virtual time.
void renderBuzzerEvents(BuzzerWave& wave, const BuzzerEvents& events,
                        std::vector<std::int16_t>& samples);

class BuzzerRecording {
 public:
  static constexpr std::int16_t kAmplitude = 16384;

  // `maximumSamples` lowers the WAV file's limit (for tests).
  explicit BuzzerRecording(std::uint64_t maximumSamples = WavWriter::kMaximumSamples);
  ~BuzzerRecording();
  BuzzerRecording(const BuzzerRecording&) = delete;
  BuzzerRecording& operator=(const BuzzerRecording&) = delete;

  // Creates the file; on failure false with one line for stderr in `error`.
  bool open(const std::filesystem::path& path, std::string& error);

  void record(const BuzzerEvents& events);
  // Takes the machine's events and records them.
  void recordFrom(pc98::Machine& machine) {
    takeBuzzerEvents(machine, taken_);
    record(taken_);
  }
  // Writes what is buffered. Also done now and then by record, and by the destructor.
  void flush();

 private:
  BuzzerWave wave_;
  WavWriter writer_;
  BuzzerEvents taken_;
  std::vector<std::int16_t> pending_;
  std::string path_;
};

}  // namespace qa98::host
