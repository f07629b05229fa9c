/*
 * Runs the host from the command line, passing the window factory only in builds that have
 * windows.
 */
#include "platform/host/run.h"

#ifdef QA98_HAVE_WINDOW
#include "platform/host/window_factory.h"
#endif

int main(int argc, char** argv) {
#ifdef QA98_HAVE_WINDOW
  return qa98::runFromCommandLine(argc, argv, qa98::makeWindowHost);
#else
  return qa98::runFromCommandLine(argc, argv);
#endif
}
