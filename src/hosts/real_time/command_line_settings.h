#pragma once
// The real-time core's settings for a host of the command line (the window, the terminal): the
// host options and the writers that the automation options asked for.

#include "hosts/host_context.h"
#include "hosts/pending_signals.h"
#include "hosts/real_time/real_time_host.h"

namespace qa98::host {

// `interrupts`: the signals that end the run, which the host holds for as long as the core.
RealTimeSettings commandLineSettings(const HostContext& context, PendingSignals& interrupts);

}  // namespace qa98::host
