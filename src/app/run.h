#pragma once
// The composition root: binds a run of the program to a machine and a host. The reader's
// entry point uses runFromCommandLine; tools that run the program in-process (qa98pack's
// previews) use runWithKeyScript, which hands them the screen at each wait for a key, or
// runOnMachine with a machine and a host of their own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/host_context.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace qa98::app {

// How a run ended: the program's exit code and, when a fatal stop ended it, its message
// (Shift-JIS).
struct RunOutcome {
  int exitCode = 1;
  std::string fatalMessage;
};

// Runs the program on `machine`, driven by `host`, until it ends. `programArguments` is laid
// out like argv. The machine is bound to the services and the host attached only for the run.
RunOutcome runOnMachine(pc98::Machine& machine, pc98::Host& host,
                        std::span<const std::string> programArguments);

// Takes the host options (those beginning with "--") out of the arguments, builds the
// machine and the chosen host, runs the program and returns its exit code (1 from the
// program, 2 for a bad host option, 0 for --help and --version). `window` is null when qa98 is
// built without the window host.
int runFromCommandLine(int argc, char** argv, const host::WindowSupport* window = nullptr);

// ---- For tools ----

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;

// The screen while the program waits for a key.
struct KeyWaitScreen {
  // The composed picture: kPictureWidth × kPictureHeight pixels, three bytes (R, G, B) each,
  // rows top down.
  std::span<const std::uint8_t> rgb;
  // The 25 text rows in UTF-8, as the machine draws them, each ended by a line feed.
  std::string text;
};

// Runs the program in-process on a machine whose disk is `disk` (the process's directory is
// never changed), with virtual time running free. Each time the program waits for a key,
// `onKeyWait` sees the screen, then the next group of `keys` (the --keys syntax) is typed; when
// the groups are used up the run ends as with Ctrl-C. Nothing, with a reason in `error`, when
// `keys` cannot be read.
std::optional<RunOutcome> runWithKeyScript(
    const std::filesystem::path& disk, std::string_view keys,
    const std::function<void(const KeyWaitScreen&)>& onKeyWait, std::string& error);

// A line of Shift-JIS text as the machine's text screen draws it on its first row (escape
// sequences and control bytes act as on the console), up to the last cell that holds a
// character: 8 × 16 pixels a cell, 16 × 16 for a double-byte character. One byte a pixel, 1
// where the glyph is set, rows top down.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};
TextBitmap drawInMachineFont(std::string_view shiftJis);

}  // namespace qa98::app
