// The JavaScript part of the web backend: the canvas and its input, the clock, the
// message box, Web Audio and the scheduling of the loop's turns and the sound task.
// The page (web_page.html) holds the elements it uses.

mergeInto(LibraryManager.library, {
  $VolmiraWeb__deps: ['$FS', 'malloc', 'free'],
  $VolmiraWeb: {
    // Message kinds as the platform numbers them (static_assert in web_platform.cpp).
    kind: {close: 1, activate: 2, keyDown: 3, mouseMove: 4, buttonDown: 5, buttonUp: 6},
    canvas: null,
    context: null,
    image: null,
    staged: null,
    drawPending: false,
    wake: null,      // resumes the sound task from its sleep
    audio: null,     // the AudioContext
    node: null,      // the AudioWorkletNode, once its module has loaded
    early: [],       // buffers written before the node existed
    ended: false,
    test: {snapshots: {}, sound: [], played: [], done: false},
    drops: 0,        // folders of dropped or picked files written so far

    // Plays queued 16-bit stereo frames in order, each sample as sample / 32768, and
    // reports every frame played. With `record`, the report carries the samples the
    // output received, scaled back, so that the page can show what was played.
    workletSource: `
      class VolmiraOutput extends AudioWorkletProcessor {
        constructor(options) {
          super();
          this.frames = [];
          this.offset = 0;
          this.record = options.processorOptions.record;
          this.played = null;
          this.port.onmessage = (event) => this.frames.push(new Int16Array(event.data));
        }
        process(inputs, outputs) {
          const left = outputs[0][0], right = outputs[0][1];
          for (let i = 0; i < left.length; i++) {
            const frame = this.frames[0];
            if (!frame) { left[i] = 0; right[i] = 0; continue; }
            left[i] = frame[2 * this.offset] / 32768;
            right[i] = frame[2 * this.offset + 1] / 32768;
            if (this.record) {
              if (!this.played) this.played = new Int16Array(frame.length);
              this.played[2 * this.offset] = left[i] * 32768;
              this.played[2 * this.offset + 1] = right[i] * 32768;
            }
            if (++this.offset * 2 === frame.length) {
              this.frames.shift();
              this.offset = 0;
              if (this.played) { this.port.postMessage(this.played.buffer, [this.played.buffer]); this.played = null; }
              else this.port.postMessage(0);
            }
          }
          return true;
        }
      }
      registerProcessor('volmira-output', VolmiraOutput);`,

    guard: function(call) {
      if (VolmiraWeb.ended) return;
      try {
        call();
      } catch (e) {
        VolmiraWeb.end();
        if (!(e instanceof ExitStatus)) throw e;
      }
    },
    end: function() {
      VolmiraWeb.ended = true;
      if (VolmiraWeb.audio) VolmiraWeb.audio.close();
    },
    resumeTaskIfDue: function() {
      if (VolmiraWeb.wake && _volmira_web_task_due()) {
        const wake = VolmiraWeb.wake;
        VolmiraWeb.wake = null;
        wake();
      }
    },
    draw: function() {
      VolmiraWeb.drawPending = false;
      const rgba = new Uint32Array(VolmiraWeb.image.data.buffer);
      const pixels = VolmiraWeb.staged;
      for (let i = 0; i < pixels.length; i++) {
        const p = pixels[i];  // 0x00RRGGBB; the canvas takes R, G, B, A bytes
        rgba[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
      }
      VolmiraWeb.context.putImageData(VolmiraWeb.image, 0, 0);
    },
    fit: function() {
      const canvas = VolmiraWeb.canvas;
      const scale = Math.max(1, Math.floor(Math.min(innerWidth / canvas.width, innerHeight / canvas.height)));
      canvas.style.width = canvas.width * scale + 'px';
      canvas.style.height = canvas.height * scale + 'px';
    },
    input: function(kind, first, second) {
      VolmiraWeb.guard(function() { _volmira_web_input(kind, first, second); });
    },
    position: function(event) {
      const canvas = VolmiraWeb.canvas;
      const x = Math.floor(event.offsetX * canvas.width / canvas.clientWidth);
      const y = Math.floor(event.offsetY * canvas.height / canvas.clientHeight);
      return (x & 0xFFFF) | (y << 16);
    },
    listen: function() {
      const canvas = VolmiraWeb.canvas;
      const kind = VolmiraWeb.kind;
      let pressed = false;
      canvas.addEventListener('mousedown', function(event) {
        if (event.button !== 0) return;
        pressed = true;
        VolmiraWeb.input(kind.buttonDown, 0, VolmiraWeb.position(event));
      });
      canvas.addEventListener('mousemove', function(event) {
        VolmiraWeb.input(kind.mouseMove, 0, VolmiraWeb.position(event));
      });
      // A press that began on the canvas ends wherever the button is released.
      addEventListener('mouseup', function(event) {
        if (event.button !== 0 || !pressed) return;
        pressed = false;
        VolmiraWeb.input(kind.buttonUp, 0, event.target === canvas ? VolmiraWeb.position(event) : 0);
      });
      // O opens the file picker; the files picked, or dropped anywhere on the page,
      // become the playlist.
      const picker = document.getElementById('tune-files');
      picker.addEventListener('change', function() {
        VolmiraWeb.takeFiles(Array.from(picker.files));
        picker.value = '';
      });
      addEventListener('dragover', function(event) { event.preventDefault(); });
      addEventListener('drop', function(event) {
        event.preventDefault();
        VolmiraWeb.takeDrop(event.dataTransfer);
      });
      canvas.addEventListener('keydown', function(event) {
        if (event.repeat) return;
        if (event.key === 'o' || event.key === 'O') {
          picker.click();
        } else {
          VolmiraWeb.input(kind.keyDown, event.keyCode, 0);
        }
        event.preventDefault();
      });
      addEventListener('focus', function() { VolmiraWeb.input(kind.activate, 1, 0); });
      addEventListener('resize', VolmiraWeb.fit);
    },
    // Each drop's files go into a fresh folder of the program's file system; the one
    // before, read by the program at its next turn, is removed.
    freshFolder: function() {
      if (VolmiraWeb.drops > 0) VolmiraWeb.forget('/dropped/' + (VolmiraWeb.drops - 1));
      const folder = '/dropped/' + VolmiraWeb.drops++;
      FS.mkdirTree(folder);
      return folder;
    },
    forget: function(path) {
      if (!FS.isDir(FS.stat(path).mode)) return FS.unlink(path);
      FS.readdir(path).filter(name => name !== '.' && name !== '..')
        .forEach(name => VolmiraWeb.forget(path + '/' + name));
      FS.rmdir(path);
    },
    writeFile: function(file, folder) {
      return file.arrayBuffer().then(function(data) {
        const path = folder + '/' + file.name;
        FS.writeFile(path, new Uint8Array(data));
        return path;
      });
    },
    // A dropped folder is written whole; readEntries hands its entries in batches.
    writeEntry: function(entry, folder) {
      if (entry.isFile) {
        return new Promise((done, fail) => entry.file(done, fail))
          .then(file => VolmiraWeb.writeFile(file, folder));
      }
      const path = folder + '/' + entry.name;
      FS.mkdir(path);
      const reader = entry.createReader();
      const all = [];
      return new Promise(function(done, fail) {
        const more = () => reader.readEntries(function(batch) {
          if (!batch.length) return done(all);
          all.push(...batch);
          more();
        }, fail);
        more();
      }).then(entries => Promise.all(entries.map(child => VolmiraWeb.writeEntry(child, path))))
        .then(() => path);
    },
    takeFiles: function(files) {
      if (!files.length) return;
      const folder = VolmiraWeb.freshFolder();
      Promise.all(files.map(file => VolmiraWeb.writeFile(file, folder))).then(VolmiraWeb.hand);
    },
    takeDrop: function(transfer) {
      const entries = Array.from(transfer.items || [])
        .map(item => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
      if (!entries.length) return VolmiraWeb.takeFiles(Array.from(transfer.files));
      const folder = VolmiraWeb.freshFolder();
      Promise.all(entries.map(entry => VolmiraWeb.writeEntry(entry, folder))).then(VolmiraWeb.hand);
    },
    hand: function(paths) {
      const text = allocateUTF8(paths.join('\n'));
      VolmiraWeb.guard(function() { _volmira_web_drop_files(text); });
      _free(text);
    },
    startSoundOnClick: function() {
      const cover = document.getElementById('sound-cover');
      if (VolmiraWeb.audio.state === 'running') return;
      cover.hidden = false;
      // The first click starts the sound and is no press on the disk.
      cover.addEventListener('click', function() {
        cover.hidden = true;
        VolmiraWeb.audio.resume();
        VolmiraWeb.canvas.focus();
      }, {once: true});
    },
    onPlayed: function(event) {
      if (event.data) VolmiraWeb.test.played.push(new Int16Array(event.data));
      VolmiraWeb.guard(function() {
        _volmira_web_sound_played();
        VolmiraWeb.resumeTaskIfDue();
      });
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

  volmira_web_create_canvas__deps: ['$VolmiraWeb'],
  volmira_web_create_canvas: function(title, width, height) {
    document.title = UTF8ToString(title);
    const canvas = VolmiraWeb.canvas = document.getElementById('volmira-canvas');
    canvas.width = width;
    canvas.height = height;
    VolmiraWeb.context = canvas.getContext('2d');
    VolmiraWeb.image = VolmiraWeb.context.createImageData(width, height);
    VolmiraWeb.staged = new Uint32Array(width * height);
    VolmiraWeb.fit();
    VolmiraWeb.listen();
    canvas.focus();
    Module.volmiraTest = VolmiraWeb.test;
  },

  // Paints come at every turn; the canvas shows the last one at the next display frame.
  volmira_web_present__deps: ['$VolmiraWeb'],
  volmira_web_present: function(pixels, width, height) {
    VolmiraWeb.staged.set(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height));
    if (VolmiraWeb.drawPending) return;
    VolmiraWeb.drawPending = true;
    requestAnimationFrame(function() { if (VolmiraWeb.drawPending) VolmiraWeb.draw(); });
  },

  volmira_web_hand_snapshot__deps: ['$VolmiraWeb'],
  volmira_web_hand_snapshot: function(frame) {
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
    canvas.dispatchEvent(new MouseEvent(down ? 'mousedown' : 'mouseup', {
      bubbles: true, button: 0, clientX: box.left + (x + 0.5) * scale, clientY: box.top + (y + 0.5) * scale}));
  },

  volmira_web_message_box__deps: ['$VolmiraWeb'],
  volmira_web_message_box: function(text, caption) {
    const box = document.getElementById('message');
    box.querySelector('.caption').textContent = UTF8ToString(caption);
    box.querySelector('.text').textContent = UTF8ToString(text);
    box.hidden = false;
    const ok = box.querySelector('button');
    ok.addEventListener('click', function() { box.hidden = true; }, {once: true});
    ok.focus();
  },

  volmira_web_open_sound__deps: ['$VolmiraWeb'],
  volmira_web_open_sound: function() {
    if (typeof AudioContext !== 'function' || typeof AudioWorkletNode !== 'function') return false;
    let audio;
    try {
      audio = VolmiraWeb.audio = new AudioContext({sampleRate: 44100});
    } catch (e) {
      return false;
    }
    const record = new URLSearchParams(location.search).has('record-sound');
    const source = URL.createObjectURL(new Blob([VolmiraWeb.workletSource], {type: 'text/javascript'}));
    audio.audioWorklet.addModule(source).then(function() {
      const node = VolmiraWeb.node = new AudioWorkletNode(audio, 'volmira-output', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: {record: record}});
      node.port.onmessage = VolmiraWeb.onPlayed;
      node.connect(audio.destination);
      VolmiraWeb.early.forEach(function(frame) { node.port.postMessage(frame, [frame]); });
      VolmiraWeb.early = [];
    });
    VolmiraWeb.startSoundOnClick();
    return true;
  },

  volmira_web_queue_sound__deps: ['$VolmiraWeb'],
  volmira_web_queue_sound: function(data, length) {
    const frame = HEAPU8.slice(data, data + length).buffer;
    if (VolmiraWeb.node) VolmiraWeb.node.port.postMessage(frame, [frame]);
    else VolmiraWeb.early.push(frame);
  },

  volmira_web_record_sound__deps: ['$VolmiraWeb'],
  volmira_web_record_sound: function(data, length) {
    VolmiraWeb.test.sound.push(HEAPU8.slice(data, data + length));
  },

  volmira_web_suspend_task__deps: ['$VolmiraWeb'],
  volmira_web_suspend_task: function() {
    return Asyncify.handleSleep(function(wakeUp) { VolmiraWeb.wake = wakeUp; });
  },

  // Real time: a turn per timer callback, after the pause the loop asked for; the
  // sound task also wakes whenever Web Audio reports a frame played, which goes on
  // in a background tab where timers slow down. Virtual clock: turns back to back,
  // each pause stepping the clock a millisecond at a time with the sound task.
  volmira_web_run_turns__deps: ['$VolmiraWeb'],
  volmira_web_run_turns: function(onVirtualClock) {
    const channel = new MessageChannel();
    const next = onVirtualClock ? function() { channel.port2.postMessage(0); }
                                : function() { setTimeout(turn, _volmira_web_pause_ms()); };
    function step() {
      if (!_volmira_web_turn()) {
        VolmiraWeb.end();
        VolmiraWeb.canvas.hidden = !onVirtualClock;
        VolmiraWeb.test.done = true;
        return;
      }
      if (onVirtualClock) {
        for (let ms = _volmira_web_pause_ms(); ms > 0; ms--) {
          _volmira_web_step_clock();
          VolmiraWeb.resumeTaskIfDue();
        }
      } else {
        VolmiraWeb.resumeTaskIfDue();
      }
      next();
    }
    function turn() { VolmiraWeb.guard(step); }
    channel.port1.onmessage = turn;
    setTimeout(function() {
      VolmiraWeb.guard(function() { _volmira_web_start_task(); });
      turn();
    }, 0);
  },
});
