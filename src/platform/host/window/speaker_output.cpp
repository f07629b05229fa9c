#include "platform/host/window/speaker_output.h"

#include "platform/host/window/quiet_standard_error.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qa98::host {

namespace {

constexpr int kSampleRate = BuzzerWave::kDefaultSampleRate;
// The wave is shaped from its sign only; its level here does not matter.
constexpr std::int16_t kPlainAmplitude = 16384;
constexpr Uint16 kDeviceBufferSamples = 512;
// Silence in front of a burst that starts on an empty queue: the pacing lets virtual time
// run up to a frame ahead and then sleeps, so sound arrives in frame-sized steps.
constexpr Uint32 kCushionSamples = kSampleRate / 20;
// More than this queued means virtual time has run ahead of the device; sound beyond it is
// dropped instead of piling up late.
constexpr Uint32 kMaximumQueuedSamples = kSampleRate / 2;

SDL_AudioDeviceID openDevice(std::string& error) {
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  wanted.callback = nullptr;  // samples are queued with SDL_QueueAudio
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device;
}

}  // namespace

std::unique_ptr<SpeakerOutput> SpeakerOutput::open(int volumePercent) {
  std::string error;
  const SDL_AudioDeviceID device = openDevice(error);
  if (device == 0) {
    std::fprintf(stderr, "qa98: no sound (%s); running silent\n", error.c_str());
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SpeakerOutput>(
      new SpeakerOutput(device, kSampleRate, PiezoFilter::gainForVolume(volumePercent)));
}

SpeakerOutput::SpeakerOutput(SDL_AudioDeviceID device, int sampleRate, double gain)
    : device_(device), wave_(sampleRate, kPlainAmplitude), filter_(sampleRate, gain) {}

SpeakerOutput::~SpeakerOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerOutput::play(const BuzzerEvents& events, Synchronisation synchronisation) {
  if (synchronisation == Synchronisation::unsynchronised) {
    // Follow the state without rendering: a fast-forward can cover hours of virtual time.
    for (const pc98::BuzzerEdge& edge : events.edges) wave_.setPortState(edge.state);
    for (const pc98::BellEvent& bell : events.bells) wave_.ringBell(bell.nanoseconds);
    wave_.skipTo(events.nowNanoseconds);
    return;
  }
  plain_.clear();
  renderBuzzerEvents(wave_, events, plain_);
  queue(plain_);
}

void SpeakerOutput::finishBell() {
  plain_.clear();
  wave_.renderRemainingBell(plain_);
  // Let the shaping ring out too, so the end of the bell is not cut off.
  plain_.insert(plain_.end(), static_cast<std::size_t>(filter_.latencySamples()), 0);
  queue(plain_);
}

void SpeakerOutput::silence() {
  SDL_ClearQueuedAudio(device_);
}

void SpeakerOutput::queue(std::vector<std::int16_t>& samples) {
  if (samples.empty()) return;
  shaped_.resize(samples.size());
  filter_.process(samples, shaped_);
  const Uint32 queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
  if (queued == 0) {
    // Nothing is playing: silence need not be queued, and sound gets a cushion in front.
    const bool silent = std::all_of(shaped_.begin(), shaped_.end(),
                                    [](std::int16_t sample) { return sample == 0; });
    if (silent) return;
    const std::vector<std::int16_t> cushion(kCushionSamples, 0);
    SDL_QueueAudio(device_, cushion.data(),
                   static_cast<Uint32>(cushion.size() * sizeof(std::int16_t)));
  } else if (queued > kMaximumQueuedSamples) {
    return;
  }
  SDL_QueueAudio(device_, shaped_.data(),
                 static_cast<Uint32>(shaped_.size() * sizeof(std::int16_t)));
}

}  // namespace qa98::host
