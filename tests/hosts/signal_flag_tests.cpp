#include <gtest/gtest.h>

#include <csignal>

#include "hosts/signal_flag.h"

namespace {

using qa98::host::SignalFlag;

// Each flag answers only for its own signals, once per arrival, and gives the signals back.
TEST(SignalFlag, RaisesOncePerArrivalForItsOwnSignalsAndRestoresThePreviousHandlers) {
  std::signal(SIGUSR1, SIG_IGN);
  {
    SignalFlag first{SIGUSR1};
    SignalFlag second{SIGUSR2};
    EXPECT_FALSE(first.take());
    std::raise(SIGUSR1);
    std::raise(SIGUSR1);
    EXPECT_FALSE(second.take());
    EXPECT_TRUE(first.take());
    EXPECT_FALSE(first.take());
    std::raise(SIGUSR2);
    EXPECT_TRUE(second.take());
  }
  struct sigaction current {};
  sigaction(SIGUSR1, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  std::signal(SIGUSR1, SIG_DFL);
}

}  // namespace
