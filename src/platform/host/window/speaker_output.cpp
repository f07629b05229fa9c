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
constexpr int kDeviceBufferMilliseconds = kDeviceBufferSamples * 1000 / kSampleRate + 1;
// Silence in front of a burst that starts on an empty queue: the pacing lets virtual time run
// up to a frame ahead and then sleeps, so sound arrives in frame-sized steps, and the device
// should not run dry between two of them. One buffer keeps the first click close to its edge.
constexpr Uint32 kCushionSamples = kDeviceBufferSamples;
// How long the buzzer stays silent, with nothing left to play, before the device is closed:
// longer than the pauses between typed lines, so typing does not open and close it each line.
constexpr std::chrono::milliseconds kQuietBeforeClosing{1000};
// More than this queued means virtual time has run ahead of the device; sound beyond it is
// dropped instead of piling up late.
constexpr Uint32 kMaximumQueuedSamples = kSampleRate / 2;

// The default device, paused as SDL opens it, on the audio subsystem already started.
SDL_AudioDeviceID openDefaultDevice(std::string& error) {
  QuietStandardError quiet;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  wanted.callback = nullptr;  // samples are queued with SDL_QueueAudio
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    return 0;
  }
  return device;
}

SDL_AudioDeviceID startAudio(std::string& error) {
  {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return 0;
    }
  }
  const SDL_AudioDeviceID device = openDefaultDevice(error);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    SDL_PauseAudioDevice(device, 0);
  }
  return device;
}

}  // namespace

std::unique_ptr<SpeakerOutput> SpeakerOutput::open(int volumePercent) {
  std::string error;
  const SDL_AudioDeviceID device = startAudio(error);
  if (device == 0) {
    std::fprintf(stderr, "qa98: no sound (%s); running silent\n", error.c_str());
    return nullptr;
  }
  return std::unique_ptr<SpeakerOutput>(
      new SpeakerOutput(device, kSampleRate, PiezoFilter::gainForVolume(volumePercent)));
}

SpeakerOutput::SpeakerOutput(SDL_AudioDeviceID device, int sampleRate, double gain)
    : device_(device),
      lastSound_(Clock::now()),
      wave_(sampleRate, kPlainAmplitude),
      filter_(sampleRate, gain) {}

SpeakerOutput::~SpeakerOutput() {
  closeDevice();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerOutput::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SpeakerOutput::closeWhenQuiet() {
  if (device_ == 0 || wave_.isSounding() || Clock::now() - lastSound_ < kQuietBeforeClosing) {
    return;
  }
  if (SDL_GetQueuedAudioSize(device_) != 0) return;
  closeDevice();
}

int SpeakerOutput::millisecondsUntilQuietCheck() const {
  if (device_ == 0) return -1;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(lastSound_ + kQuietBeforeClosing - Clock::now());
  // Still sounding or still playing at the deadline: look again a little later.
  return static_cast<int>(std::max<std::int64_t>(left.count(), kDeviceBufferMilliseconds));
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
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

void SpeakerOutput::queue(std::vector<std::int16_t>& samples) {
  if (samples.empty()) return;
  shaped_.resize(samples.size());
  filter_.process(samples, shaped_);
  const bool silent =
      std::all_of(shaped_.begin(), shaped_.end(), [](std::int16_t sample) { return sample == 0; });
  if (!silent) lastSound_ = Clock::now();
  const Uint32 queued = device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
  if (queued == 0) {
    // Nothing is playing: silence need not be queued, and sound gets a cushion in front.
    if (silent) return;
    if (device_ == 0) {
      std::string error;
      device_ = openDefaultDevice(error);
      if (device_ == 0) return;  // gone since; this sound is lost, the next tries again
    }
    static const std::vector<std::int16_t> cushion(kCushionSamples, 0);
    SDL_QueueAudio(device_, cushion.data(),
                   static_cast<Uint32>(cushion.size() * sizeof(std::int16_t)));
  } else if (queued > kMaximumQueuedSamples) {
    return;
  }
  SDL_QueueAudio(device_, shaped_.data(),
                 static_cast<Uint32>(shaped_.size() * sizeof(std::int16_t)));
  // A device opened again starts paused: it plays from the cushion on, not from silence it
  // had begun before the sound was queued.
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace qa98::host
