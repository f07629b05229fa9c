// The page around the reader: the canvas and its size, the keyboard, mouse and on-screen keys,
// Web Audio for the buzzer, opening the user's own sets, the ended state, and the automation
// that tests and demonstrations use. The program (qa98.js, qa98.wasm) calls the object
// Module.qa98Page below through the web host's browser_page.cpp; the page calls the program
// only to translate keys, and hands it everything else through a queue that the program
// takes from when it runs.
"use strict";

(function () {
  const WIDTH = 640;
  const HEIGHT = 400;
  // The web host's buzzer samples: 16-bit mono at this rate.
  const SAMPLE_RATE = 44100;
  // What the queue holds at most: keys beyond are dropped, as a real keyboard's are.
  const INPUT_LIMIT = 256;
  // Data files are a few kilobytes; a file beyond this is no data file of qa98's.
  const FILE_LIMIT = 1 << 20;
  // The reader lists at most 150 text data files.
  const SET_LIMIT = 150;
  // The order of KeyAction in hosts/host_keys.h.
  const Action = {
    none: 0,
    typeKey: 1,
    consoleBreak: 2,
    fastForwardStart: 3,
    fastForwardEnd: 4,
    saveScreenshot: 5,
    toggleFullscreen: 6,
    toggleSound: 7,
  };

  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const context = canvas.getContext("2d", { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const statusLine = document.getElementById("status");
  const loading = document.getElementById("loading");
  const ended = document.getElementById("ended");
  const endedMessage = document.getElementById("ended-message");
  const startAgain = document.getElementById("start-again");
  const muteButton = document.getElementById("mute");

  const state = {
    started: false, // the program has started its first run
    running: false, // a run of the program is going
    ended: false, // the program has ended and the page offers to start again
    run: 0,
    keyWaits: 0,
    text: "",
    fatalMessage: "",
    firstKeyWaitAt: null,
    fastForward: false,
    setNumber: 0,
  };

  function showMessage(text) {
    statusLine.textContent = text;
  }

  // ---- The address: ?keys=ret,down&turbo=1 -------------------------------------------
  // Read by hand rather than with URLSearchParams, which turns "+" into a space: in a key
  // list "+" joins the keys of a group.
  const parameters = new Map();
  for (const part of window.location.search.slice(1).split("&")) {
    if (part === "") continue;
    const equals = part.indexOf("=");
    const name = equals < 0 ? part : part.slice(0, equals);
    const value = equals < 0 ? "" : part.slice(equals + 1);
    try {
      parameters.set(decodeURIComponent(name), decodeURIComponent(value));
    } catch (error) {
      showMessage(`The address's ${name} is not readable and was left out.`);
    }
  }

  // ---- What the user does, queued for the program ----------------------------------------
  const inputs = [];
  let wakeProgram = null;

  function pushInput(input) {
    if (inputs.length >= INPUT_LIMIT) return;
    inputs.push(input);
    if (wakeProgram !== null) {
      const wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  }

  function decodeKey(packed) {
    return {
      kind: "key",
      taken: (packed >> 24) & 1,
      action: (packed >> 16) & 0xff,
      code: (packed >> 8) & 0xff,
      scanCode: packed & 0xff,
    };
  }

  // The program's translations of the browser's events. They are called directly, never
  // through ccall, which would wait for the paused program to finish first.
  const encoder = new TextEncoder();
  function withKeyName(name, translation) {
    const buffer = Module._qa98_key_name_buffer();
    const capacity = Module._qa98_key_name_capacity();
    const written = encoder.encodeInto(name, Module.HEAPU8.subarray(buffer, buffer + capacity - 1));
    Module.HEAPU8[buffer + written.written] = 0;
    return decodeKey(translation());
  }
  function translateKeyDown(name, modifiers, repeat) {
    return withKeyName(name, () => Module._qa98_translate_key_down(modifiers, repeat ? 1 : 0));
  }
  function translateKeyUp(name) {
    return withKeyName(name, () => Module._qa98_translate_key_up());
  }
  function translateMouseButton(button) {
    return decodeKey(Module._qa98_translate_mouse_button(button));
  }
  // The keys a turn of the wheel by `notches` types (negative: up), at most a few for one
  // event, as in the window.
  function translateWheel(notches) {
    const packed = Module._qa98_translate_wheel(notches);
    return new Array(packed >>> 25).fill(decodeKey(packed & 0x1ffffff));
  }

  // A translated key: the page does what belongs to it at once (the browser lets a page go
  // fullscreen only while it handles the user's event); the rest goes to the program.
  function useKey(key) {
    if (key.action === Action.toggleFullscreen) {
      toggleFullscreen();
    } else if (key.action === Action.saveScreenshot) {
      savePicture();
    } else if (key.action === Action.toggleSound) {
      toggleMute();
    } else if (key.action !== Action.none) {
      if (key.action === Action.fastForwardStart) state.fastForward = true;
      if (key.action === Action.fastForwardEnd) state.fastForward = false;
      pushInput(key);
    }
  }

  function typeNamedKey(name) {
    if (!state.running) return;
    useKey(translateKeyDown(name, 0, false));
  }

  // Keys meant for a control of the page (a focused button, the file picker) stay with it.
  function isForAControl(event) {
    const target = event.target;
    if (!(target instanceof HTMLElement)) return false;
    if (target.matches("input, select, textarea")) return true;
    return target.matches("button, summary, label") && (event.key === "Enter" || event.key === " ");
  }

  document.addEventListener("keydown", (event) => {
    startSound();
    if (!state.running || isForAControl(event)) return;
    const modifiers =
      (event.ctrlKey ? 1 : 0) |
      (event.altKey ? 2 : 0) |
      (event.metaKey ? 4 : 0) |
      (event.isComposing ? 8 : 0);
    const key = translateKeyDown(event.key, modifiers, event.repeat);
    if (!key.taken) return;
    event.preventDefault();
    useKey(key);
  });

  document.addEventListener("keyup", (event) => {
    if (!state.running) return;
    const key = translateKeyUp(event.key);
    if (!key.taken) return;
    event.preventDefault();
    useKey(key);
  });

  // A Tab held while the page loses the focus would never be let go.
  window.addEventListener("blur", () => {
    if (state.fastForward && state.running) {
      useKey(translateKeyUp("Tab"));
    }
  });

  canvas.addEventListener("mousedown", (event) => {
    startSound();
    if (!state.running) return;
    const key = translateMouseButton(event.button);
    if (!key.taken) return;
    event.preventDefault();
    useKey(key);
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  // A wheel's notch is about 100 pixels of scrolling; a touchpad's small steps add up to it.
  const WHEEL_STEP = 100;
  let wheelTravel = 0;
  canvas.addEventListener(
    "wheel",
    (event) => {
      if (!state.running) return;
      event.preventDefault();
      if (event.deltaY === 0) return;
      let notches;
      if (event.deltaMode !== 0) {
        // Lines or pages: a notch an event.
        wheelTravel = 0;
        notches = Math.sign(event.deltaY);
      } else {
        if (Math.sign(wheelTravel) !== Math.sign(event.deltaY)) wheelTravel = 0;
        wheelTravel += event.deltaY;
        notches = Math.trunc(wheelTravel / WHEEL_STEP);
        wheelTravel -= notches * WHEEL_STEP;
      }
      if (notches !== 0) translateWheel(notches).forEach(useKey);
    },
    { passive: false },
  );

  for (const button of document.querySelectorAll("#pad button")) {
    button.addEventListener("click", () => {
      startSound();
      typeNamedKey(button.dataset.key);
      // The keyboard's keys go to the reader again, not to this button.
      button.blur();
    });
  }

  // ---- Sound -------------------------------------------------------------------------------
  let audio = null;
  let output = null;
  let nextSoundTime = 0;
  let muted = false;

  // Browsers let a page sound only after the user's click or key.
  function startSound() {
    if (audio === null) {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      audio = new AudioContextClass();
      output = audio.createGain();
      output.connect(audio.destination);
    }
    if (audio.state === "suspended") audio.resume();
  }

  // The mute button, and F9 as in the window.
  function toggleMute() {
    startSound();
    muted = !muted;
    if (output !== null) output.gain.value = muted ? 0 : 1;
    muteButton.setAttribute("aria-pressed", String(muted));
    muteButton.textContent = muted ? "Sound: off" : "Sound: on";
  }
  muteButton.addEventListener("click", () => {
    toggleMute();
    muteButton.blur();
  });

  function queuedSoundSamples() {
    if (audio === null) return 0;
    return Math.max(0, Math.round((nextSoundTime - audio.currentTime) * SAMPLE_RATE));
  }

  function enqueueSound(samples) {
    if (audio === null || samples.length === 0) return;
    const buffer = audio.createBuffer(1, samples.length, SAMPLE_RATE);
    const channel = buffer.getChannelData(0);
    for (let index = 0; index < samples.length; ++index) channel[index] = samples[index] / 32768;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(output);
    const start = Math.max(nextSoundTime, audio.currentTime);
    source.start(start);
    nextSoundTime = start + samples.length / SAMPLE_RATE;
  }

  // ---- The picture's size: whole device pixels per machine pixel -----------------------
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const fullscreen = document.fullscreenElement === stage;
    const width = fullscreen ? window.innerWidth : stage.clientWidth;
    let height = window.innerHeight;
    if (!fullscreen) {
      // Room for the title and the on-screen keys; the rest of the page may scroll.
      const reserved = ["header", "#pad"]
        .map((selector) => document.querySelector(selector).offsetHeight)
        .reduce((sum, each) => sum + each, 24);
      height = Math.max(160, height - reserved);
    }
    // Device pixels per machine pixel that would fill the room.
    const room = Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT);
    let scale = Math.floor(room);
    // Below one device pixel per machine pixel the picture is fitted, as well as it goes. On a
    // dense screen (a phone's), where a device pixel more or less is not seen, it also fills
    // the room rather than leave a quarter of it empty for a whole multiple.
    if (scale < 1 || (ratio >= 2 && scale / room < 0.75)) scale = room;
    const shownWidth = (WIDTH * scale) / ratio;
    const shownHeight = (HEIGHT * scale) / ratio;
    canvas.style.width = `${shownWidth}px`;
    canvas.style.height = `${shownHeight}px`;
    // Centred, starting on a whole device pixel.
    const stageLeft = fullscreen ? 0 : stage.getBoundingClientRect().left;
    const left = Math.round((stageLeft + (width - shownWidth) / 2) * ratio) / ratio - stageLeft;
    canvas.style.marginLeft = `${Math.max(0, left)}px`;
  }
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => showMessage("The browser refused fullscreen."));
    }
  }
  document.getElementById("fullscreen").addEventListener("click", (event) => {
    toggleFullscreen();
    event.currentTarget.blur();
  });

  // ---- Saving the picture --------------------------------------------------------------
  function savePicture() {
    const now = new Date();
    const two = (number) => String(number).padStart(2, "0");
    const name =
      `qa98-${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.png`;
    canvas.toBlob((blob) => {
      if (blob === null) return;
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      showMessage(`Saved ${name}.`);
    }, "image/png");
  }
  document.getElementById("save").addEventListener("click", (event) => {
    savePicture();
    event.currentTarget.blur();
  });

  // ---- The user's own sets ---------------------------------------------------------------
  function isTextFile(name) {
    return /^qatxt\.[^/\\]*$/i.test(name);
  }
  function isImageFile(name) {
    return name.toLowerCase() === "qaimg.dat";
  }

  // The picked files go into a fresh directory of the page's file system, with the samples'
  // qaimg.dat unless one is picked, and the reader starts again on it. What is wrong with the
  // files themselves is for the reader to say, with its own messages.
  async function openSets(fileList) {
    const files = Array.from(fileList);
    if (!state.started) {
      showMessage("Wait until the reader has started, then open the sets again.");
      return;
    }
    const texts = files.filter((file) => isTextFile(file.name));
    const images = files.filter((file) => isImageFile(file.name));
    const leftOut = files.length - texts.length - images.length;
    if (texts.length === 0) {
      showMessage("None of the files is a qatxt.* file: nothing changed.");
      return;
    }
    if (texts.length > SET_LIMIT || images.length > 1) {
      showMessage(`Pick at most ${SET_LIMIT} qatxt.* files and one qaimg.dat: nothing changed.`);
      return;
    }
    const tooLarge = files.find((file) => file.size > FILE_LIMIT);
    if (tooLarge) {
      showMessage(`${tooLarge.name} is larger than any data file can be: nothing changed.`);
      return;
    }
    let contents;
    try {
      contents = await Promise.all(
        [...texts, ...images].map(async (file) => [file.name, new Uint8Array(await file.arrayBuffer())]),
      );
    } catch (error) {
      showMessage(`The files could not be read (${error.message}): nothing changed.`);
      return;
    }
    const FS = Module.FS;
    state.setNumber += 1;
    const directory = `/sets/${state.setNumber}`;
    if (!FS.analyzePath("/sets").exists) FS.mkdir("/sets");
    FS.mkdir(directory);
    for (const [name, bytes] of contents) FS.writeFile(`${directory}/${name}`, bytes);
    if (images.length === 0) {
      FS.writeFile(`${directory}/qaimg.dat`, FS.readFile("/samples/qaimg.dat"));
    }
    pushInput({ kind: "start", directory });
    const sets = texts.length === 1 ? "1 set" : `${texts.length} sets`;
    const portraits = images.length === 0 ? "the samples' portraits" : "your qaimg.dat";
    const others = leftOut === 0 ? "" : `; left out ${leftOut} other file(s)`;
    showMessage(`Opened ${sets} with ${portraits}${others}.`);
  }

  const picker = document.getElementById("open");
  picker.addEventListener("change", () => {
    openSets(picker.files);
    picker.value = "";
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", (event) => {
    if (event.relatedTarget === null) document.body.classList.remove("dragging");
  });
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (event.dataTransfer && event.dataTransfer.files.length > 0) openSets(event.dataTransfer.files);
  });

  startAgain.addEventListener("click", () => {
    startSound();
    pushInput({ kind: "start", directory: "" });
  });

  // ---- Giving the browser its time -------------------------------------------------------
  // A zero-length sleep is a message to itself: unlike a timer it is not held back by the
  // browser's minimum delay, yet the page paints and takes events before it arrives. A longer
  // one is a timer that the user's next input ends early, as it ends a wait for input: the
  // program takes the input at once and sleeps again for what remains.
  const channel = new MessageChannel();
  const yielded = [];
  channel.port1.onmessage = () => {
    const resume = yielded.shift();
    if (resume) resume();
  };

  function sleep(milliseconds) {
    return new Promise((resume) => {
      if (milliseconds <= 0) {
        yielded.push(resume);
        channel.port2.postMessage(0);
        return;
      }
      if (inputs.length > 0) {
        resume();
        return;
      }
      const wake = () => {
        clearTimeout(timer);
        if (wakeProgram === wake) wakeProgram = null;
        resume();
      };
      const timer = setTimeout(wake, milliseconds);
      wakeProgram = wake;
    });
  }

  // ---- What the program calls -------------------------------------------------------------
  const page = {
    // The lines [firstLine, firstLine + lineCount) of the picture, which changed: copied into
    // the image and painted alone.
    present(rgbaLines, firstLine, lineCount) {
      image.data.set(rgbaLines, firstLine * WIDTH * 4);
      context.putImageData(image, 0, 0, 0, firstLine, WIDTH, lineCount);
      loading.hidden = true;
    },
    setTextScreen(text) {
      state.text = text;
    },
    noteKeyWait() {
      state.keyWaits += 1;
      if (state.firstKeyWaitAt === null) state.firstKeyWaitAt = performance.now();
    },
    noteRunStart() {
      state.started = true;
      state.running = true;
      state.ended = false;
      state.run += 1;
      state.keyWaits = 0;
      state.fatalMessage = "";
      state.fastForward = false;
      inputs.length = 0;
      ended.hidden = true;
    },
    showMessage,
    showEnded(message) {
      state.running = false;
      state.ended = true;
      state.fatalMessage = message;
      endedMessage.textContent = message;
      ended.hidden = false;
      inputs.length = 0;
    },
    takeInput() {
      return inputs.length > 0 ? inputs.shift() : null;
    },
    inputArrived() {
      if (inputs.length > 0) return Promise.resolve();
      return new Promise((resume) => {
        wakeProgram = resume;
      });
    },
    sleep,
    isSoundAudible() {
      return audio !== null && audio.state === "running" && !muted;
    },
    queuedSoundSamples,
    enqueueSound,
    addressParameter(name) {
      return parameters.has(name) ? parameters.get(name) : null;
    },
  };

  window.Module = {
    qa98Page: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      state.running = false;
      showMessage(`qa98 stopped: ${what}`);
    },
  };

  // ---- For tests and demonstrations ----------------------------------------------------
  window.qa98 = {
    // How many times the program of the present run has waited for a key with an empty
    // queue: the moments the headless host writes its snapshots NNNN (1, 2, …).
    get keyWaits() {
      return state.keyWaits;
    },
    // Runs of the program since the page loaded: 1 for the first, 2 after opening sets…
    get run() {
      return state.run;
    },
    get ended() {
      return state.ended;
    },
    // The fatal stop's message of the run that ended, in UTF-8; empty for any other end.
    get fatalMessage() {
      return state.fatalMessage;
    },
    // Milliseconds from the start of the page's load to the first wait for a key.
    get firstKeyWaitMilliseconds() {
      return state.firstKeyWaitAt;
    },
    // The text screen as a snapshot's NNNN.txt reads.
    textScreen() {
      return state.text;
    },
  };

  fit();
})();
