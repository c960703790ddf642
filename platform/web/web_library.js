// The JavaScript part of the web backend: the canvas and its input, the clock, the
// message box, Web Audio, the media controls and the scheduling of the loop's turns
// and the sound task. The page (web_page.html) holds the elements it uses and hands
// the module, as Module.page, what it shows around the disk.

mergeInto(LibraryManager.library, {
  $VolmiraWeb__deps: ['malloc', 'free'],
  $VolmiraWeb: {
    // Message kinds as the platform numbers them (static_assert in web_platform.cpp).
    kind: {close: 1, activate: 2, keyDown: 3, mouseMove: 4, buttonDown: 5, buttonUp: 6, seek: 10},
    // How a seek counts its milliseconds: from the tune's start, or from where it plays.
    seek: {to: 0, by: 1},
    seekOffsetS: 10,  // the media controls' step when they name none
    // Key codes the media controls press, as the platform names them.
    key: {play: 0xFA, stop: 0xB2, previous: 0xB1, next: 0xB0},
    // While the tab is hidden nothing is seen: the loop turns only at every report
    // of sound played (every third frame, 60 ms), when two frames, 40 ms, are still
    // queued: soon enough for the transport to start the next tune before they run
    // out; and after this long without a report (the sound stopped or silent).
    hiddenTurnMs: 100,
    hiddenTurn: null,  // runs the hidden page's turn now, if the loop awaits one
    canvas: null,
    context: null,
    image: null,      // an ImageData over the canvas's bytes in the heap
    width: 0,
    height: 0,
    shown: 0,         // where the canvas's bytes start in the heap
    drawPending: false,
    inDisplayFrame: false,  // while the turns of a display frame run
    listening: null,  // ends every listener of this run at once
    wake: null,       // resumes the sound task from its sleep
    audio: null,      // the AudioContext
    node: null,       // the AudioWorkletNode, once its module has loaded
    early: [],        // buffers written before the node existed
    ended: false,
    test: {snapshots: {}, sound: [], played: [], reads: 0, done: false},
    drops: 0,        // drops and picks named so far

    // Plays queued 16-bit stereo frames in order, each sample as sample / 32768, and
    // reports the frames played, three at a time (or as soon as none is left
    // queued), so that the page wakes for every third frame only, while two of the
    // five frames queued still play. With `record`, the report
    // carries the samples the output received, scaled back, so that the page can
    // show what was played; without, it is the count.
    workletSource: `
      class VolmiraOutput extends AudioWorkletProcessor {
        static framesPerReport = 3;
        constructor(options) {
          super();
          this.frames = [];
          this.offset = 0;
          this.record = options.processorOptions.record;
          this.played = null;
          this.unreported = [];
          this.port.onmessage = (event) => event.data.forEach(data => this.frames.push(new Int16Array(data)));
        }
        // A block at a time from each frame, in runs as long as the frame allows.
        process(inputs, outputs) {
          const left = outputs[0][0], right = outputs[0][1];
          for (let i = 0; i < left.length;) {
            const frame = this.frames[0];
            if (!frame) { left.fill(0, i); right.fill(0, i); break; }
            const run = Math.min(left.length - i, frame.length / 2 - this.offset);
            for (let k = i, at = 2 * this.offset; k < i + run; k++, at += 2) {
              left[k] = frame[at] / 32768;
              right[k] = frame[at + 1] / 32768;
            }
            if (this.record) this.keep(left, right, i, run, frame.length);
            i += run;
            this.offset += run;
            if (this.offset * 2 === frame.length) {
              this.frames.shift();
              this.offset = 0;
              this.unreported.push(this.played ? this.played.buffer : null);
              this.played = null;
              if (this.unreported.length === VolmiraOutput.framesPerReport || this.frames.length === 0) this.report();
            }
          }
          return true;
        }
        report() {
          const played = this.unreported;
          this.unreported = [];
          if (this.record) this.port.postMessage(played, played);
          else this.port.postMessage(played.length);
        }
        keep(left, right, i, run, length) {
          if (!this.played) this.played = new Int16Array(length);
          for (let k = i, at = 2 * this.offset; k < i + run; k++, at += 2) {
            this.played[at] = left[k] * 32768;
            this.played[at + 1] = right[k] * 32768;
          }
        }
      }
      registerProcessor('volmira-output', VolmiraOutput);`,

    // Runs a call into the module. Its exit (a fatal error, after its box) ends the
    // run; anything else thrown is a crash, which the page explains instead of
    // leaving it to the console.
    guard: function(call) {
      if (VolmiraWeb.ended) return;
      try {
        call();
      } catch (e) {
        VolmiraWeb.end();
        if (!(e instanceof ExitStatus)) Module.page.crashed(e);
      }
    },
    end: function() {
      VolmiraWeb.ended = true;
      if (VolmiraWeb.listening) VolmiraWeb.listening.abort();
      if (VolmiraWeb.audio) VolmiraWeb.audio.close();
      Module.page.forgetMediaActions();
    },
    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, Object.assign({signal: VolmiraWeb.listening.signal}, options));
    },
    resumeTaskIfDue: function() {
      if (VolmiraWeb.wake && _volmira_web_task_due()) {
        const wake = VolmiraWeb.wake;
        VolmiraWeb.wake = null;
        wake();
      }
    },
    // The canvas's bytes, red, green, blue and alpha per pixel, lie in the heap as
    // the platform wrote them; the ImageData over them is made anew when the heap
    // has grown and moved.
    draw: function() {
      VolmiraWeb.drawPending = false;
      const image = VolmiraWeb.image;
      if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== VolmiraWeb.shown) {
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, VolmiraWeb.shown, 4 * VolmiraWeb.width * VolmiraWeb.height);
        VolmiraWeb.image = new ImageData(bytes, VolmiraWeb.width, VolmiraWeb.height);
      }
      VolmiraWeb.context.putImageData(VolmiraWeb.image, 0, 0);
    },
    input: function(kind, first, second) {
      VolmiraWeb.guard(function() { _volmira_web_input(kind, first, second); });
    },
    // The disk pixel under a pointer event; 0 (the corner) when it is off the canvas,
    // as a release outside it is.
    position: function(event) {
      const canvas = VolmiraWeb.canvas;
      const x = Math.floor(event.offsetX * canvas.width / canvas.clientWidth);
      const y = Math.floor(event.offsetY * canvas.height / canvas.clientHeight);
      if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0;
      return (x & 0xFFFF) | (y << 16);
    },
    // A key the disk acts on (or O, the file picker's), given without Ctrl, Alt or
    // Meta, outside a text field and the message box; every other key is the browser's.
    takesKey: function(event) {
      if (event.ctrlKey || event.altKey || event.metaKey) return false;
      const target = event.target;
      if (target.closest && target.closest('input, textarea, select, [contenteditable], #message')) return false;
      return VolmiraWeb.opensPicker(event) || _volmira_web_acts_on_key(event.keyCode);
    },
    // By the key's place, as the disk's other keys are: O on any layout.
    opensPicker: function(event) {
      return event.code === 'KeyO';
    },
    listenToInput: function() {
      const canvas = VolmiraWeb.canvas;
      const kind = VolmiraWeb.kind;
      const listen = VolmiraWeb.listen;
      let pressed = null;  // the pointer whose press began on the canvas
      // A tap is a click; the canvas keeps the pointer, so that a press ends
      // wherever it is released, and the browser neither scrolls nor zooms.
      listen(canvas, 'pointerdown', function(event) {
        if (event.button !== 0 || pressed !== null) return;
        pressed = event.pointerId;
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a script's event */ }
        VolmiraWeb.input(kind.mouseMove, 0, VolmiraWeb.position(event));
        VolmiraWeb.input(kind.buttonDown, 0, VolmiraWeb.position(event));
      });
      listen(canvas, 'pointermove', function(event) {
        if (pressed === null || event.pointerId === pressed) VolmiraWeb.input(kind.mouseMove, 0, VolmiraWeb.position(event));
      });
      const release = function(event) {
        if (event.pointerId !== pressed) return;
        pressed = null;
        VolmiraWeb.input(kind.buttonUp, 0, VolmiraWeb.position(event));
      };
      listen(canvas, 'pointerup', release);
      listen(canvas, 'pointercancel', release);
      listen(canvas, 'contextmenu', function(event) { event.preventDefault(); });
      // O opens the file picker; the files picked, or dropped anywhere on the page,
      // become the playlist.
      const picker = document.getElementById('tune-files');
      listen(picker, 'change', function() {
        VolmiraWeb.takeFiles(Array.from(picker.files));
        picker.value = '';
      });
      listen(window, 'dragover', function(event) { event.preventDefault(); });
      listen(window, 'drop', function(event) {
        event.preventDefault();
        VolmiraWeb.takeDrop(event.dataTransfer);
      });
      listen(window, 'keydown', function(event) {
        if (!VolmiraWeb.takesKey(event)) return;
        event.preventDefault();
        if (event.repeat) return;
        VolmiraWeb.startSound();
        if (VolmiraWeb.opensPicker(event)) {
          picker.click();
        } else {
          VolmiraWeb.input(kind.keyDown, event.keyCode, 0);
        }
      });
      // The disk has the focus after a click anywhere on the page but in the box:
      // the press that would take it to the page itself is cancelled.
      listen(document, 'mousedown', function(event) {
        if (event.target === canvas || event.target.closest('#message')) return;
        event.preventDefault();
        canvas.focus({focusVisible: false});
      });
      listen(window, 'focus', function() { VolmiraWeb.input(kind.activate, 1, 0); });
      listen(window, 'resize', Module.page.fit);
    },
    // The media controls of the browser and the system press the disk's buttons and
    // seek in the tune.
    listenToMediaControls: function() {
      const key = VolmiraWeb.key;
      const actions = {play: key.play, pause: key.stop, stop: key.stop, previoustrack: key.previous, nexttrack: key.next};
      const seek = VolmiraWeb.seek, step = details => details.seekOffset || VolmiraWeb.seekOffsetS;
      const seeks = {seekto: details => [seek.to, details.seekTime], seekforward: details => [seek.by, step(details)],
                     seekbackward: details => [seek.by, -step(details)]};
      Module.page.setMediaActions(function(action, details) {
        if (seeks[action]) {
          const [how, seconds] = seeks[action](details);
          return VolmiraWeb.input(VolmiraWeb.kind.seek, how, Math.round(seconds * 1000) | 0);
        }
        if (action === 'play') VolmiraWeb.startSound();
        VolmiraWeb.input(VolmiraWeb.kind.keyDown, actions[action], 0);
      }, Object.keys(actions).concat(Object.keys(seeks)));
    },
    // The first click or key starts the sound; that click is no press on the disk.
    startSound: function() {
      const cover = document.getElementById('sound-cover');
      cover.hidden = true;
      if (VolmiraWeb.audio && VolmiraWeb.audio.state === 'suspended') VolmiraWeb.audio.resume();
    },
    // The files of every drop kept, by the names the program knows them by
    // (/dropped/N/...): a File, or a dropped folder's entry until its File is wanted.
    // Nothing is read until the program asks for it. A Map, made with the canvas.
    files: null,
    // A fresh folder name for each drop's files.
    dropFolder: function() {
      return '/dropped/' + VolmiraWeb.drops++;
    },
    // A dropped entry's files, and those of its folders, by name; readEntries hands a
    // folder's entries in batches.
    nameEntry: function(entry, folder, named) {
      const path = folder + '/' + entry.name;
      if (entry.isFile) {
        named.push(path);
        VolmiraWeb.files.set(path, entry);
        return Promise.resolve();
      }
      const reader = entry.createReader();
      return new Promise(function(done, fail) {
        const more = () => reader.readEntries(function(batch) {
          if (!batch.length) return done();
          Promise.all(batch.map(child => VolmiraWeb.nameEntry(child, path, named))).then(more, fail);
        }, fail);
        more();
      });
    },
    takeFiles: function(files) {
      if (!files.length) return;
      const folder = VolmiraWeb.dropFolder();
      const given = files.map(function(file) {
        const path = folder + '/' + file.name;
        VolmiraWeb.files.set(path, file);
        return path;
      });
      VolmiraWeb.hand(given, given);
    },
    takeDrop: function(transfer) {
      const entries = Array.from(transfer.items || [])
        .map(item => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
      if (!entries.length) return VolmiraWeb.takeFiles(Array.from(transfer.files));
      const folder = VolmiraWeb.dropFolder();
      const named = [];
      Promise.all(entries.map(entry => VolmiraWeb.nameEntry(entry, folder, named)))
        .then(() => VolmiraWeb.hand(entries.map(entry => folder + '/' + entry.name), named));
    },
    hand: function(given, named) {
      const givenText = allocateUTF8(given.join('\n'));
      const namedText = allocateUTF8(named.join('\n'));
      VolmiraWeb.guard(function() { _volmira_web_drop_files(givenText, namedText); });
      _free(givenText);
      _free(namedText);
    },
    // The File of a kept file, from its entry the first time.
    fileOf: function(path) {
      const kept = VolmiraWeb.files.get(path);
      if (!kept) return Promise.reject(new Error('no such file'));
      if (kept instanceof File) return Promise.resolve(kept);
      return new Promise((done, fail) => kept.file(done, fail)).then(function(file) {
        if (VolmiraWeb.files.get(path) === kept) VolmiraWeb.files.set(path, file);
        return file;
      });
    },
    // Reads up to `count` bytes of a file's start, or the whole file when it is not
    // larger than `count` (none when it is), and hands them to the program with the
    // file's size; the program gets them in the heap only for the call.
    readFile: function(request, path, count, whole) {
      const answer = function(bytes, size) {
        VolmiraWeb.test.reads++;
        VolmiraWeb.guard(function() {
          const length = bytes ? bytes.length : 0;
          const at = length ? _malloc(length) : 0;
          if (length) HEAPU8.set(bytes, at);
          _volmira_web_file_read(request, at, length, !bytes, size);
          if (at) _free(at);
        });
      };
      VolmiraWeb.fileOf(path).then(function(file) {
        if (whole && file.size > count) return answer(new Uint8Array(0), file.size);
        return file.slice(0, whole ? file.size : count).arrayBuffer()
          .then(data => answer(new Uint8Array(data), file.size));
      }).catch(() => answer(null, 0));
    },
    startSoundOnClick: function() {
      if (VolmiraWeb.audio.state === 'running') return;
      const cover = document.getElementById('sound-cover');
      cover.hidden = false;
      VolmiraWeb.listen(cover, 'click', function() {
        VolmiraWeb.startSound();
        VolmiraWeb.canvas.focus({focusVisible: false});
      }, {once: true});
    },
    // Without sound the disk plays on silently, the reason shown.
    goSilent: function(text) {
      if (VolmiraWeb.audio) VolmiraWeb.audio.close();
      VolmiraWeb.audio = VolmiraWeb.node = null;
      VolmiraWeb.early = [];
      document.getElementById('sound-cover').hidden = true;
      Module.page.message('No sound', text + ' The disk plays on without it.', true);
    },
    // Why Web Audio cannot play here, or null when it can.
    soundProblem: function() {
      if (!isSecureContext) {
        return 'The sound needs this page served over https or from localhost; this address (' +
          location.origin + ') is neither, and the browser keeps the sound from it.';
      }
      if (typeof AudioContext !== 'function') return 'This browser gives the page no Web Audio.';
      if (typeof AudioWorkletNode !== 'function' || !('audioWorklet' in AudioContext.prototype)) {
        return 'This browser\'s Web Audio has no AudioWorklet, which the sound is played through; ' +
          'a current Chrome, Firefox or Safari has it.';
      }
      return null;
    },
    requestDraw: function() {
      if (VolmiraWeb.drawPending) return;
      VolmiraWeb.drawPending = true;
      requestAnimationFrame(function() { if (VolmiraWeb.drawPending && !VolmiraWeb.ended) VolmiraWeb.draw(); });
    },
    onPlayed: function(event) {
      const recorded = typeof event.data !== 'number';
      const count = recorded ? event.data.length : event.data;
      if (recorded) event.data.forEach(data => VolmiraWeb.test.played.push(new Int16Array(data)));
      VolmiraWeb.guard(function() {
        for (let i = 0; i < count; i++) _volmira_web_sound_played();
        VolmiraWeb.resumeTaskIfDue();
        if (document.hidden && VolmiraWeb.hiddenTurn) VolmiraWeb.hiddenTurn();
      });
    },
    // The frames the sound task wrote in one wake go to the output in one message.
    outgoing: [],
    sendSound: function() {
      const frames = VolmiraWeb.outgoing;
      VolmiraWeb.outgoing = [];
      if (VolmiraWeb.node) VolmiraWeb.node.port.postMessage(frames, frames);
      else VolmiraWeb.early.push(...frames);
    },
  },

  volmira_web_now: function() {
    return performance.now();
  },
  volmira_web_viewport_width: function() {
    return innerWidth;
  },
  volmira_web_viewport_height: function() {
    return innerHeight;
  },
  volmira_web_page_hidden: function() {
    return document.hidden;
  },

  volmira_web_create_canvas__deps: ['$VolmiraWeb'],
  volmira_web_create_canvas: function(title, width, height) {
    document.title = UTF8ToString(title);
    const canvas = VolmiraWeb.canvas = document.getElementById('volmira-canvas');
    canvas.width = width;
    canvas.height = height;
    VolmiraWeb.context = canvas.getContext('2d');
    VolmiraWeb.width = width;
    VolmiraWeb.height = height;
    VolmiraWeb.listening = new AbortController();
    VolmiraWeb.files = new Map();
    Module.page.fit();
    VolmiraWeb.listenToInput();
    VolmiraWeb.listenToMediaControls();
    canvas.focus({focusVisible: false});
    Module.volmiraTest = VolmiraWeb.test;
  },

  // In front a paint comes at every display frame and goes to the canvas there and
  // then; a paint outside one (the virtual clock's, at every turn) shows at the next
  // display frame, its pixels read then, where the paint found them: between two
  // turns they are what the next paint would show. Nothing is drawn while the tab
  // is hidden.
  volmira_web_present__deps: ['$VolmiraWeb'],
  volmira_web_present: function(bytes) {
    VolmiraWeb.shown = bytes;
    if (VolmiraWeb.inDisplayFrame) VolmiraWeb.draw();
    else VolmiraWeb.requestDraw();
  },

  volmira_web_hand_snapshot__deps: ['$VolmiraWeb'],
  volmira_web_hand_snapshot: function(frame, bytes) {
    VolmiraWeb.shown = bytes;
    VolmiraWeb.draw();
    const canvas = VolmiraWeb.canvas;
    const rgba = VolmiraWeb.context.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    VolmiraWeb.test.snapshots[frame] = btoa(text);
  },

  // A script's press or release, as the user would give it: over the pixel's centre.
  volmira_web_dispatch_mouse__deps: ['$VolmiraWeb'],
  volmira_web_dispatch_mouse: function(down, x, y) {
    const canvas = VolmiraWeb.canvas;
    const box = canvas.getBoundingClientRect();
    const scale = canvas.clientWidth / canvas.width;
    canvas.dispatchEvent(new PointerEvent(down ? 'pointerdown' : 'pointerup', {
      bubbles: true, button: 0, pointerId: 1, pointerType: 'mouse', isPrimary: true,
      clientX: box.left + (x + 0.5) * scale, clientY: box.top + (y + 0.5) * scale}));
  },

  volmira_web_message_box__deps: ['$VolmiraWeb'],
  volmira_web_message_box: function(text, caption) {
    Module.page.message(UTF8ToString(caption), UTF8ToString(text), true);
  },

  // The tune now loaded, whether it plays, its length and where it plays: the tab's
  // title and the media controls name it from its two information lines and show
  // how far it has played.
  volmira_web_announce_tune__deps: ['$VolmiraWeb'],
  volmira_web_announce_tune: function(title, credit, playing, length, position) {
    Module.page.announceTune(UTF8ToString(title), UTF8ToString(credit), playing, length, position);
  },

  // Opens Web Audio; false, with the reason shown, when the disk has to go silent.
  volmira_web_open_sound__deps: ['$VolmiraWeb'],
  volmira_web_open_sound: function() {
    const problem = VolmiraWeb.soundProblem();
    if (problem) {
      VolmiraWeb.goSilent(problem);
      return false;
    }
    let audio;
    try {
      audio = VolmiraWeb.audio = new AudioContext({sampleRate: 44100});
    } catch (e) {
      VolmiraWeb.goSilent('The browser could not open its sound output (' + e.message + ').');
      return false;
    }
    const record = new URLSearchParams(location.search).has('record-sound');
    const source = URL.createObjectURL(new Blob([VolmiraWeb.workletSource], {type: 'text/javascript'}));
    audio.audioWorklet.addModule(source).then(function() {
      if (VolmiraWeb.audio !== audio) return;
      const node = VolmiraWeb.node = new AudioWorkletNode(audio, 'volmira-output', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: {record: record}});
      node.port.onmessage = VolmiraWeb.onPlayed;
      node.connect(audio.destination);
      node.port.postMessage(VolmiraWeb.early, VolmiraWeb.early);
      VolmiraWeb.early = [];
    }).catch(function(e) {
      if (VolmiraWeb.audio !== audio || VolmiraWeb.ended) return;
      VolmiraWeb.goSilent('The browser could not start the sound (' + e.message + ').');
      VolmiraWeb.guard(function() { _volmira_web_sound_lost(); });
    });
    VolmiraWeb.startSoundOnClick();
    return true;
  },

  volmira_web_queue_sound__deps: ['$VolmiraWeb'],
  volmira_web_queue_sound: function(data, length) {
    if (!VolmiraWeb.outgoing.length) queueMicrotask(VolmiraWeb.sendSound);
    VolmiraWeb.outgoing.push(HEAPU8.slice(data, data + length).buffer);
  },

  volmira_web_record_sound__deps: ['$VolmiraWeb'],
  volmira_web_record_sound: function(data, length) {
    VolmiraWeb.test.sound.push(HEAPU8.slice(data, data + length));
  },

  volmira_web_read_file__deps: ['$VolmiraWeb'],
  volmira_web_read_file: function(request, path, count, whole) {
    VolmiraWeb.readFile(request, UTF8ToString(path), count, whole);
  },

  // Lets go of the files of a drop: the paths that start with `folder`.
  volmira_web_forget_files__deps: ['$VolmiraWeb'],
  volmira_web_forget_files: function(folder) {
    const prefix = UTF8ToString(folder);
    for (const path of Array.from(VolmiraWeb.files.keys())) {
      if (path.startsWith(prefix)) VolmiraWeb.files.delete(path);
    }
  },

  volmira_web_suspend_task__deps: ['$VolmiraWeb'],
  volmira_web_suspend_task: function() {
    return Asyncify.handleSleep(function(wakeUp) { VolmiraWeb.wake = wakeUp; });
  },

  // Real time, in front: the turns due and a paint at every display frame; hidden, a
  // turn at every report of sound played, or after a timer's wait without one. The
  // sound task also wakes at every report, which go on in a background tab where
  // timers slow down. Virtual clock: turns back to back, each pause stepping the clock a
  // millisecond at a time with the sound task. Once the disk is closed the page
  // offers a fresh start.
  volmira_web_run_turns__deps: ['$VolmiraWeb'],
  volmira_web_run_turns: function(onVirtualClock) {
    function finish() {
      VolmiraWeb.end();
      VolmiraWeb.test.done = true;
      if (!onVirtualClock) Module.page.stopped();
    }
    if (onVirtualClock) {
      const channel = new MessageChannel();
      const step = function() {
        if (!_volmira_web_turn()) return finish();
        for (let ms = _volmira_web_pause_ms(); ms > 0; ms--) {
          _volmira_web_step_clock();
          VolmiraWeb.resumeTaskIfDue();
        }
        channel.port2.postMessage(0);
      };
      channel.port1.onmessage = function() { VolmiraWeb.guard(step); };
      setTimeout(function() {
        VolmiraWeb.guard(function() { _volmira_web_start_task(); step(); });
      }, 0);
      return;
    }
    let frame = 0, timer = 0;  // the display frame or the timer awaited, at most one
    const schedule = function() {
      if (document.hidden) {
        timer = setTimeout(hiddenTurn, Math.max(_volmira_web_pause_ms(), VolmiraWeb.hiddenTurnMs));
      } else {
        frame = requestAnimationFrame(displayFrame);
      }
    };
    const run = function(turns) {
      frame = timer = 0;
      VolmiraWeb.guard(function() {
        if (!turns()) return finish();
        VolmiraWeb.resumeTaskIfDue();
        schedule();
      });
    };
    const hiddenTurn = function() { run(_volmira_web_turn); };
    VolmiraWeb.hiddenTurn = function() {
      if (!timer) return;
      clearTimeout(timer);
      hiddenTurn();
    };
    const displayFrame = function() {
      VolmiraWeb.inDisplayFrame = true;
      try { run(_volmira_web_animation_frame); } finally { VolmiraWeb.inDisplayFrame = false; }
    };
    // A display frame never comes to a hidden page, and the timer would keep the
    // page in front waiting: whatever is awaited gives way to the other.
    VolmiraWeb.listen(document, 'visibilitychange', function() {
      if (!frame && !timer) return;
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      schedule();
    });
    setTimeout(function() {
      VolmiraWeb.guard(function() { _volmira_web_start_task(); });
      run(_volmira_web_turn);
    }, 0);
  },
});
