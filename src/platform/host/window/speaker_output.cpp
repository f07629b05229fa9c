/*
 * Sends buzzer samples to the default SDL audio device through SDL's queue. open starts the audio
 * subsystem, opens a mono 16-bit device and unpauses it, or prints a warning and returns null. The
 * shared SpeakerFeed then calls queuedSamples and enqueue to keep the queue filled, and silence
 * empties it. The destructor closes the device and stops the subsystem that open started.
 */
#include "platform/host/window/speaker_output.h"

#include "platform/host/window/quiet_standard_error.h"

#include <cstdio>
#include <string>

namespace qa98::host {

namespace {

constexpr int kSampleRate = SpeakerFeed::kSampleRate;
constexpr Uint16 kDeviceBufferSamples = 512;

SDL_AudioDeviceID openDevice(std::string& error) {
  // Whatever SDL writes to stderr while it starts is kept quiet; a failure reaches the user only
  // as the one warning line in open.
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
  // With no spec asked back and no changes allowed, SDL converts the wanted format to the device's
  // own.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    // The subsystem started above is stopped again when the device fails, so a failed open leaves
    // no audio running.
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
  // An SDL device opens paused, so nothing queued would play before this.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SpeakerOutput>(
      new SpeakerOutput(device, PiezoFilter::gainForVolume(volumePercent)));
}

SpeakerOutput::SpeakerOutput(SDL_AudioDeviceID device, double gain)
    : device_(device), feed_(gain) {}

SpeakerOutput::~SpeakerOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t SpeakerOutput::queuedSamples() const {
  // The queue is counted in bytes; one mono 16-bit sample is two bytes, so 1024 queued bytes are
  // 512 samples.
  return SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
}

void SpeakerOutput::enqueue(std::span<const std::int16_t> samples) {
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SpeakerOutput::silence() {
  SDL_ClearQueuedAudio(device_);
}

}  // namespace qa98::host
