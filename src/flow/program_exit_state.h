#pragma once
// Internal to the program entry: lets the per-run reset forget the last fatal message.

namespace qa98 {

void clearLastFatalMessage();

}  // namespace qa98
