#pragma once
// The host's options: every argument of qa98 that begins with "--". They belong to the
// emulated machine and its host, not to the program, and are taken out of the command line
// before the program sees the rest.

#include <optional>
#include <string>
#include <vector>

#include "hosts/automation/key_script.h"

namespace qa98::host {

enum class HostKind { automatic, window, terminal, headless };
enum class AspectRatio { square, monitor };

struct HostOptions {
  HostKind host = HostKind::automatic;
  int scale = 0;  // 0: the host picks
  bool fullscreen = false;
  AspectRatio aspect = AspectRatio::square;
  bool mute = false;
  int volumePercent = 100;
  std::optional<double> speed;  // how many times faster than the machine; real time when unset
  bool turbo = false;           // virtual time runs free of real time
  std::optional<KeyScript> keys;
  std::string snapshotDirectory;  // empty: no snapshots
  std::string tracePath;          // empty: no trace
  std::string wavPath;            // empty: no recording
  std::string diskDirectory;      // empty: the current directory
  std::string diskFolder;         // a folder inside an image or archive (UTF-8); empty: found
  int diskNumber = 0;             // a disk of a D88 or a partition of a hard disk; 0: the first
  bool help = false;
  bool version = false;
};

inline constexpr int kMaxScale = 16;
inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000.0;

struct CommandLine {
  HostOptions options;
  // The program's own command line, laid out like argv: the program name, then every
  // argument that is not a host option, in order.
  std::vector<std::string> programArguments;
  // One line for stderr when a host option is bad; empty otherwise.
  std::string error;
};

CommandLine splitCommandLine(int argc, const char* const* argv);

}  // namespace qa98::host
