#include "app/run.h"

#ifdef QA98_HAVE_WINDOW
#include "platform/host/window/window_factory.h"
#endif

int main(int argc, char** argv) {
#ifdef QA98_HAVE_WINDOW
  return qa98::app::runFromCommandLine(argc, argv, qa98::host::makeWindowHost);
#else
  return qa98::app::runFromCommandLine(argc, argv);
#endif
}
