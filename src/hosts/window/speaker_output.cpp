#include "hosts/window/speaker_output.h"

#include "hosts/window/quiet_standard_error.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qa98::host {

namespace {

constexpr int kSampleRate = SpeakerFeed::kSampleRate;
constexpr Uint16 kDeviceBufferSamples = 512;
constexpr int kDeviceBufferMilliseconds = kDeviceBufferSamples * 1000 / kSampleRate + 1;
// How long nothing is queued, and nothing is left to play, before the device is closed:
// longer than the pauses between typed lines, so typing does not open and close it each line.
constexpr std::chrono::milliseconds kQuietBeforeClosing{1000};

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
  if (device == 0) error = SDL_GetError();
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
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SpeakerOutput>(
      new SpeakerOutput(device, PiezoFilter::gainForVolume(volumePercent)));
}

SpeakerOutput::SpeakerOutput(SDL_AudioDeviceID device, double gain)
    : device_(device), lastQueued_(Clock::now()), feed_(gain, kDeviceBufferSamples) {}

SpeakerOutput::~SpeakerOutput() {
  closeDevice();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerOutput::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

std::size_t SpeakerOutput::queuedSamples() const {
  return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
}

void SpeakerOutput::enqueue(std::span<const std::int16_t> samples) {
  lastQueued_ = Clock::now();
  if (device_ == 0) {
    std::string error;
    device_ = openDefaultDevice(error);
    if (device_ == 0) return;  // gone since: this sound is lost, the next tries again
  }
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
  // A device opened again starts paused, and plays from what was queued, not from silence
  // it began before.
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerOutput::silence() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

void SpeakerOutput::closeWhenQuiet() {
  if (device_ == 0 || Clock::now() - lastQueued_ < kQuietBeforeClosing) return;
  if (SDL_GetQueuedAudioSize(device_) != 0) return;
  closeDevice();
}

int SpeakerOutput::millisecondsUntilQuietCheck() const {
  if (device_ == 0) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastQueued_ + kQuietBeforeClosing -
                                                                 Clock::now());
  // Still playing at the deadline: look again a buffer later.
  return static_cast<int>(std::max<std::int64_t>(left.count(), kDeviceBufferMilliseconds));
}

}  // namespace qa98::host
