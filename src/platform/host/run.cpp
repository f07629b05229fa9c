#include "platform/host/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "flow/program.h"
#include "flow/program_exit.h"
#include "platform/host/audio/buzzer_recording.h"
#include "platform/host/fatal_message.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/headless/snapshot_writer.h"
#include "platform/host/headless/trace_writer.h"
#include "platform/host/options.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/machine_binding.h"
#include "platform/pc98/machine.h"

namespace qa98 {

namespace {

constexpr int kBadOptionStatus = 2;
constexpr int kHelpStatus = 0;

int reportBadOption(const std::string& error) {
  std::fprintf(stderr, "qa98: %s\n", error.c_str());
  return kBadOptionStatus;
}

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool isInteractiveTerminal() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// The host the options ask for, or the best one available: a window where there is a display,
// else the terminal qa98 was started from, else none.
std::unique_ptr<Host> makeHost(const HostContext& context, WindowHostFactory windowFactory,
                               std::string& error) {
  switch (context.options.host) {
    case HostKind::window:
      if (windowFactory == nullptr) {
        error = "--host=window: this qa98 was built without the window host";
        return nullptr;
      }
      return windowFactory(context, error);
    case HostKind::terminal:
      return makeTerminalHost(context, error);
    case HostKind::headless:
      return std::make_unique<HeadlessHost>(context);
    case HostKind::automatic:
      break;
  }
  if (windowFactory != nullptr && hasDisplay()) {
    std::string windowError;
    if (std::unique_ptr<Host> window = windowFactory(context, windowError)) return window;
  }
  if (isInteractiveTerminal()) {
    std::string terminalError;
    if (std::unique_ptr<Host> terminal = makeTerminalHost(context, terminalError)) return terminal;
  }
  return std::make_unique<HeadlessHost>(context);
}

int runOnMachine(pc98::Machine& machine, Host& host, const std::vector<std::string>& arguments) {
  machine.attachHost(&host);
  MachineBinding binding(machine);
  int status = kExitCode;
  try {
    status = runProgram(arguments);
  } catch (const pc98::ProgramTerminated&) {
    // A break taken before the program installed its handler ends it all the same.
    status = kExitCode;
  }
  machine.attachHost(nullptr);
  return status;
}

}  // namespace

int runFromCommandLine(int argc, char** argv, WindowHostFactory windowFactory) {
  const CommandLine line = splitCommandLine(argc, argv);
  if (!line.error.empty()) return reportBadOption(line.error);
  const HostOptions& options = line.options;
  if (options.help) {
    std::fputs(hostHelpText(), stdout);
    return kHelpStatus;
  }

  // A host that cannot be had is refused before any file is made.
  if (options.host == HostKind::window && windowFactory == nullptr) {
    return reportBadOption("--host=window: this qa98 was built without the window host");
  }
  if (options.host == HostKind::terminal && !isInteractiveTerminal()) {
    return reportBadOption("--host=terminal: standard input and output must be a terminal");
  }

  std::string error;
  std::unique_ptr<SnapshotWriter> snapshots;
  if (!options.snapshotDirectory.empty()) {
    snapshots = SnapshotWriter::open(options.snapshotDirectory, error);
    if (!snapshots) return reportBadOption(error);
  }
  std::unique_ptr<TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = TraceWriter::open(options.tracePath, error);
    if (!trace) return reportBadOption(error);
  }

  std::unique_ptr<BuzzerRecording> recording;
  if (!options.wavPath.empty()) {
    recording = std::make_unique<BuzzerRecording>();
    if (!recording->open(options.wavPath, error)) return reportBadOption(error);
  }

  pc98::Machine machine;
  // --speed shortens the machine's count; hosts then pace virtual time one to one.
  if (options.speed) machine.setCountNanoseconds(pc98::kDefaultCountNanoseconds / *options.speed);
  if (trace) machine.setTraceSink(trace.get());

  const HostContext context{options, snapshots.get(), trace.get(), recording.get()};
  std::unique_ptr<Host> host = makeHost(context, windowFactory, error);
  if (!host) return reportBadOption(error);

  const int status = runOnMachine(machine, *host, line.programArguments);
  host.reset();  // a terminal or window goes back to how it was before the message below
  machine.setTraceSink(nullptr);
  if (recording) {
    recording->recordFrom(machine);  // the buzzer's last events, up to the end
    recording->flush();
  }
  if (trace) {
    trace->flush();
    if (!trace->isIntact())
      std::fprintf(stderr, "qa98: the trace %s is incomplete\n", trace->path().c_str());
  }
  if (!lastFatalMessage().empty()) {
    std::fprintf(stderr, "qa98: %s\n", fatalMessageLine(lastFatalMessage()).c_str());
  }
  return status;
}

}  // namespace qa98
