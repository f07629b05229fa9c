/*
 * Entry point: builds with the window host pass its probe and factory to the run; other builds
 * pass no window support.
 */
#include "app/run.h"

#ifdef QA98_HAVE_WINDOW
#include "hosts/window/window_factory.h"
#endif

int main(int argc, char** argv) {
#ifdef QA98_HAVE_WINDOW
  const qa98::host::WindowSupport window{qa98::host::probeWindowDisplay,
                                         qa98::host::makeWindowHost};
  return qa98::app::runFromCommandLine(argc, argv, &window);
#else
  return qa98::app::runFromCommandLine(argc, argv);
#endif
}
