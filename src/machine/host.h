#pragma once
// What a host does for the machine: it owns the outside world (window or terminal, the real
// keyboard, the audio device, real time). The machine calls these from inside the services;
// the program never sees a host.

namespace qa98::pc98 {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // The program waits in waitKey with an empty type-ahead queue. Before returning, the host
  // types at least one key (or a console break) into the machine; it may block meanwhile.
  virtual void waitForKey(pc98::Machine& machine) = 0;

  // Virtual time has moved on, or the screen changed. The host may show a frame, feed the
  // buzzer's edges to its audio, pump events (keys typed now go into the type-ahead queue)
  // and sleep to keep virtual time in step with real time. Called often: cheap when idle.
  virtual void onTimeAdvanced(pc98::Machine& machine) = 0;

  // The program is inside a service that lets no virtual time pass, so neither call above
  // comes (a long file read): the machine asks at least every 64 KiB read whether a console
  // break waits outside it, an interrupt signal or Ctrl-C typed on the host's keyboard. The
  // host answers at once, without showing a frame, pacing or sleeping. It may type the keys
  // that came in meanwhile into the machine, Ctrl-C among them (the machine takes a break at
  // the head of the queue itself). True takes a break now; the host has then forgotten it.
  // A host that cannot tell answers false: its breaks are taken at the next key or frame.
  virtual bool takePendingBreak(pc98::Machine& machine) {
    (void)machine;
    return false;
  }
};

}  // namespace qa98::pc98
