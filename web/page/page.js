// The page around the programs: starts a run of the WebAssembly module for
// the chosen program and options, hands it the canvas, the keys and Web
// Audio, and shows how it ended.
'use strict';

(() => {
  let canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const form = document.getElementById('options');
  const bench = document.body.classList.contains('bench');
  const spin = (window.spinPage = { runs: 0, firstFrameMs: null, frameMs: [], tones: 0 });

  // --- The 4:3 picture in the space below the form, by the scale chosen:
  // whole (the largest whole factor of device pixels, black margins),
  // sharp (fills the space: through WebGL each device pixel the
  // area-weighted mix of the picture pixels it covers, at most 3840 x 2880;
  // on a 2D canvas nearest neighbour onto a canvas of a whole multiple,
  // which the browser draws down smoothly, so every point is about equally
  // wide) or smooth (fills it, the browser's smoothing). ---
  const area = document.getElementById('picture');
  const frame = document.getElementById('frame');
  const sharpCanvas = document.getElementById('sharp');
  const scales = ['sharp', 'whole', 'smooth'];
  let scale = 'sharp';
  let renderer = null; // made at the first picture of the canvas
  // The sharp canvas's size on the screen, in device pixels; null when it
  // is not shown.
  let sharpBox = null;

  // The largest picture WebGL draws sharply; a larger space gets margins.
  const shadedMost = [3840, 2880];

  // [width, height] in device pixels, the ratio and the way of scaling.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(area.clientWidth * ratio);
    const height = Math.floor(area.clientHeight * ratio);
    const factor = Math.floor(Math.min(width / 640, height / 480));
    const fillWidth = Math.min(width, Math.floor((height * 4) / 3));
    const fill = [fillWidth, Math.round((fillWidth * 3) / 4)];
    const shaded = Boolean(renderer && renderer.show);
    if (shaded && scale === 'sharp' && fillWidth > shadedMost[0]) {
      return { ratio, size: shadedMost, way: 'sharp', shaded };
    }
    // Too small for one whole factor: smooth, or through WebGL sharp
    // unless smooth was asked for. A space of a whole factor: sharp is
    // whole.
    if (factor < 1) return { ratio, size: fill, way: shaded && scale !== 'smooth' ? 'sharp' : 'smooth', shaded };
    if (scale === 'whole' || (scale === 'sharp' && fillWidth === 640 * factor)) {
      return { ratio, size: [640 * factor, 480 * factor], way: 'whole', shaded };
    }
    return { ratio, size: fill, way: scale, shaded };
  }

  function fit() {
    if (!area || !frame) return;
    const { ratio, size, way, shaded } = layout();
    const [width, height] = size;
    // Placed on whole device pixels of the space.
    const left = Math.floor((area.clientWidth * ratio - width) / 2);
    const top = Math.floor((area.clientHeight * ratio - height) / 2);
    Object.assign(frame.style, {
      left: `${left / ratio}px`,
      top: `${top / ratio}px`,
      width: `${width / ratio}px`,
      height: `${height / ratio}px`,
    });
    frame.className = shaded ? `${way} shaded` : way;
    spin.scale = way;
    if (shaded) renderer.show(way === 'sharp' ? [width, height] : null);
    if (way === 'sharp' && !shaded) {
      sharpBox = { width, height };
      sharpCanvas.hidden = false;
      copySharp(0, canvas.height, true);
    } else {
      sharpBox = null;
      sharpCanvas.hidden = true;
      sharpCanvas.width = 1;  // gives its memory back
      sharpCanvas.height = 1;
    }
  }

  // Rows [top, bottom) of the picture onto the sharp canvas, each pixel a
  // block of the smallest whole multiples at least as large as the box.
  let sharpContext = null;
  function copySharp(top, bottom, all = false) {
    if (!sharpBox) return;
    const across = Math.ceil(sharpBox.width / canvas.width);
    const down = Math.ceil(sharpBox.height / canvas.height);
    if (sharpCanvas.width !== canvas.width * across || sharpCanvas.height !== canvas.height * down) {
      sharpCanvas.width = canvas.width * across;
      sharpCanvas.height = canvas.height * down;
      sharpContext = null;
      all = true;
    }
    if (all) [top, bottom] = [0, canvas.height];
    if (bottom <= top) return;
    if (!sharpContext) sharpContext = sharpCanvas.getContext('2d', { alpha: false });
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, top, canvas.width, bottom - top, 0, top * down,
      canvas.width * across, (bottom - top) * down);
  }

  function chooseScale(name) {
    scale = scales.includes(name) ? name : 'sharp';
    fit();
  }
  const scaleInQuery = /(?:^|[?&])scale=([a-z]+)/.exec(location.search);
  if (scaleInQuery) scale = scales.includes(scaleInQuery[1]) ? scaleInQuery[1] : scale;

  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', watchRatio);
    ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratioQuery.addEventListener('change', watchRatio);
    fit();
  }
  if (area) new ResizeObserver(fit).observe(area);
  watchRatio();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  // --- Drawing: WebGL (gl_renderer.js) looks the 16 colours up as it
  // draws, so a frame sends only the rows that changed, and draws the sharp
  // scale itself; plain 2D canvases get RGBA rows. WebGL drawn in software
  // costs more than it saves: window.spinRenderer ('webgl' or '2d')
  // overrides the choice. ---
  function glRenderer() {
    const gl = window.spinGlRenderer;
    if (!gl || window.spinRenderer === '2d' || (window.spinRenderer !== 'webgl' && gl.inSoftware())) {
      return null;
    }
    return gl.create(canvas);
  }

  function plainRenderer() {
    // Desynchronized: the canvas reaches the screen with less work on this thread.
    const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    let image = null;
    return {
      kind: '2d',
      rgba: true,
      draw(heap, pixels, colours, newColours, width, rows, top, bottom) {
        if (!image || image.height !== rows || image.data.buffer !== heap.buffer ||
            image.data.byteOffset !== pixels) {
          image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * rows * 4), width, rows);
        }
        if (canvas.width !== width || canvas.height !== rows) {
          canvas.width = width;
          canvas.height = rows;
        }
        if (bottom > top) context.putImageData(image, 0, 0, 0, top, width, bottom - top);
      },
    };
  }

  function drawing() {
    if (!renderer) {
      renderer = glRenderer() || plainRenderer();
      spin.renderer = renderer.kind;
      if (renderer.show) fit();
    }
    return renderer;
  }

  // --- Sound: one square-wave oscillator switched on and off in time. ---
  const audio = {
    context: null,
    oscillator: null,
    gain: null,
    offset: 0, // audio seconds minus page seconds of the notes in a row
    start() {
      if (!this.context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        this.context = new Context();
        this.oscillator = this.context.createOscillator();
        this.oscillator.type = 'square';
        this.gain = this.context.createGain();
        this.gain.gain.value = 0;
        this.oscillator.connect(this.gain).connect(this.context.destination);
        this.oscillator.start();
      }
      if (this.context.state !== 'running') this.context.resume().catch(() => {});
    },
    running() {
      return Boolean(this.context && this.context.state === 'running');
    },
    tone(frequency, start, end) {
      const c = this.context;
      if (!c || c.state !== 'running') return;
      let at = start + this.offset;
      // Notes that follow each other keep their offset, so they join up; a
      // note after a gap starts a little ahead of the audio clock.
      if (!(at >= c.currentTime + 0.005)) {
        this.offset = c.currentTime + 0.04 - start;
        at = start + this.offset;
      }
      this.oscillator.frequency.setValueAtTime(frequency, at);
      this.gain.gain.setValueAtTime(0.12, at);
      this.gain.gain.setValueAtTime(0, at + (end - start));
      spin.tones += 1;
    },
    hush() {
      const c = this.context;
      if (!c) return;
      this.gain.gain.cancelScheduledValues(0);
      this.gain.gain.setValueAtTime(0, c.currentTime);
    },
  };

  // --- One run of the module. ---
  let current = null;

  function show(state, message) {
    document.body.dataset.state = state;
    const box = document.getElementById('message');
    if (!box) return;
    box.hidden = !message;
    box.textContent = message || '';
  }

  function paintMessage(message) {
    if (renderer) {
      // A canvas keeps its first kind of context: the message gets a new one.
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      renderer = null;
      fit();
    }
    const context = canvas.getContext('2d', { alpha: false });
    canvas.width = 640;
    canvas.height = 480;
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    context.fillStyle = '#f66';
    context.font = '16px monospace';
    const words = message.split(' ');
    let line = '';
    let y = 40;
    for (const word of words) {
      if (context.measureText(`${line} ${word}`).width > 600 && line) {
        context.fillText(line, 20, y);
        y += 22;
        line = word;
      } else {
        line = line ? `${line} ${word}` : word;
      }
    }
    context.fillText(line, 20, y);
    copySharp(0, 480, true);
  }

  function pageFor(run) {
    const live = () => run === current;
    return {
      wantsRgba() {
        return drawing().rgba;
      },
      draw(heap, pixels, colours, newColours, width, height, top, bottom) {
        if (!live()) return;
        drawing().draw(heap, pixels, colours, newColours, width, height, top, bottom);
        copySharp(top, bottom);
        if (spin.firstFrameMs === null) spin.firstFrameMs = performance.now();
      },
      nextFrame() {
        if (!live()) return Promise.resolve();
        if (bench && run.frameStart !== undefined) {
          spin.frameMs.push(performance.now() - run.frameStart);
        }
        return new Promise((resolve) => {
          requestAnimationFrame(() => {
            run.frameStart = performance.now();
            resolve();
          });
        });
      },
      sleep(ms) {
        return new Promise((resolve) => setTimeout(resolve, live() ? ms : 0));
      },
      tone(frequency, start, end) {
        if (live()) audio.tone(frequency, start, end);
      },
      hush() {
        if (live()) audio.hush();
      },
      attach(module, host) {
        run.module = module;
        run.host = host;
      },
      ended(status, text, textMode) {
        if (!live()) return;
        run.host = 0;
        const ended = document.getElementById('ended');
        if (ended) {
          document.getElementById('exit-text').textContent = textMode ? text : '';
          document.getElementById('ended-note').textContent =
            status === 0
              ? textMode ? 'The program has ended.' : 'The run has stopped.'
              : `The program ended with status ${status} (see the console).`;
          ended.hidden = false;
        }
        spin.exitText = text;
        spin.status = status;
        show('ended');
      },
      failed(message) {
        if (!live()) return;
        console.error(message);
        paintMessage(message);
        show('error', message);
      },
    };
  }

  // The old run ends at its next wait; its notes still queued end now.
  function stopCurrent() {
    if (current && current.module && current.host) current.module._spin_stop(current.host);
    current = null;
    audio.hush();
  }

  async function start(query) {
    stopCurrent();
    const program = /(?:^|[?&])program=([a-z]+)/.exec(query);
    const run = { melody: /(?:^|[?&])args=[^&]*-m/i.test(query) };
    current = run;
    document.body.dataset.program = program ? program[1] : 'spinsong';
    stripShown();
    spin.runs += 1;
    spin.exitText = undefined;
    const ended = document.getElementById('ended');
    if (ended) ended.hidden = true;
    show('running');
    try {
      if (typeof createSpinModule !== 'function') throw new Error('spin.js did not load');
      const module = await createSpinModule({
        page: pageFor(run),
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
      });
      if (run !== current) return;
      module.callMain([query]);
    } catch (error) {
      if (run === current) pageFor(run).failed(`The program could not start: ${error.message}`);
    }
  }

  // --- Keys: the running program's, except in form fields and Alt+Enter. ---
  function inField(target) {
    return target && /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(target.tagName);
  }
  // A key for the running program; true when it took it.
  function pressKey(key, { ctrl = false, alt = false, repeat = false } = {}) {
    const run = current;
    if (!run || !run.module || !run.host) return false;
    const module = run.module;
    module.stringToUTF8(key, module._spin_key_text(run.host), 32);
    return module._spin_key_down(run.host, ctrl, alt, repeat) !== 0;
  }
  window.addEventListener(
    'keydown',
    (event) => {
      audio.start();
      if (inField(event.target)) return;
      if (event.key === 'Enter' && event.altKey) {
        toggleFullscreen();
        event.preventDefault();
        return;
      }
      const taken = pressKey(event.key, { ctrl: event.ctrlKey, alt: event.altKey, repeat: event.repeat });
      // The browser keeps its own keys (reload, full screen, tools) and Ctrl combinations.
      const browsers = /^F(5|11|12)$/.test(event.key) || event.ctrlKey || event.metaKey;
      if (taken && !browsers) event.preventDefault();
    },
    true,
  );
  // Whether the sound was off when the pointer went down: a run with the
  // melody takes its first tap to start the sound, not to end.
  let soundWasOff = false;
  window.addEventListener(
    'pointerdown',
    (event) => {
      soundWasOff = !audio.running();
      audio.start();
      if (event.pointerType === 'touch') touchSeen();
    },
    true,
  );

  // --- Touch: a tap on the picture ends the show as a key does (Escape
  // for spinkeys), and spinkeys gets its keys as a strip of buttons. ---
  const keyStrip = document.getElementById('keys');
  function touchSeen() {
    document.body.classList.add('touch');
    stripShown();
  }
  function stripShown() {
    if (!keyStrip) return;
    const wanted = document.body.classList.contains('touch') && document.body.dataset.program === 'spinkeys';
    if (keyStrip.hidden === !wanted) return;
    keyStrip.hidden = !wanted;
    fit();
  }
  if (matchMedia('(any-pointer: coarse)').matches) document.body.classList.add('touch');
  if (keyStrip) {
    keyStrip.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-key]');
      if (button) pressKey(button.dataset.key);
    });
  }
  const tap = { x: 0, y: 0, at: 0, id: -1 };
  if (area) {
    area.addEventListener('pointerdown', (event) => {
      Object.assign(tap, { x: event.clientX, y: event.clientY, at: event.timeStamp, id: event.pointerId });
    });
    area.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'mouse' || event.pointerId !== tap.id) return;
      tap.id = -1;
      const still = Math.hypot(event.clientX - tap.x, event.clientY - tap.y) < 24;
      if (!still || event.timeStamp - tap.at > 800) return;
      if (current?.melody && soundWasOff) return;
      pressKey(document.body.dataset.program === 'spinkeys' ? 'Escape' : ' ');
    });
  }

  // --- The form and the address. ---
  function queryOfForm() {
    const data = new FormData(form);
    const options = [];
    if (data.get('i')) options.push('-i');
    if (data.get('s')) options.push('-s');
    if (data.get('m') && data.get('program') === 'spinsong') options.push('-m');
    if (data.get('help')) options.push('?');
    let query = `?program=${data.get('program')}`;
    if (options.length) query += `&args=${encodeURIComponent(options.join(' '))}`;
    if (data.get('scale') !== 'sharp') query += `&scale=${data.get('scale')}`;
    return query;
  }
  function formFromQuery(query) {
    const program = /(?:^|[?&])program=([a-z]+)/.exec(query);
    if (program) form.elements.program.value = program[1];
    const args = /(?:^|[?&])args=([^&]*)/.exec(query);
    let text = '';
    try {
      text = args ? decodeURIComponent(args[1]).toLowerCase() : '';
    } catch (error) {
      text = '';
    }
    form.elements.i.checked = text.includes('-i');
    form.elements.s.checked = text.includes('-s');
    form.elements.m.checked = text.includes('-m');
    form.elements.help.checked = text.includes('?');
    form.elements.scale.value = scale;
    melodyShown();
  }
  function melodyShown() {
    document.getElementById('melody').hidden = form.elements.program.value !== 'spinsong';
  }
  function startFromForm(event) {
    if (event) event.preventDefault();
    const query = queryOfForm();
    history.replaceState(null, '', query);
    start(query);
    frame.focus();
  }
  if (form) {
    form.addEventListener('submit', startFromForm);
    form.elements.program.addEventListener('change', melodyShown);
    // A new scale needs no new run: the address keeps it.
    form.elements.scale.addEventListener('change', () => {
      chooseScale(form.elements.scale.value);
      const parts = location.search.replace(/^\?/, '').split('&');
      const kept = parts.filter((part) => part && !part.startsWith('scale='));
      if (scale !== 'sharp') kept.push(`scale=${scale}`);
      history.replaceState(null, '', `?${kept.join('&')}`);
    });
    // The keys go to the program afterwards, not to the button.
    document.getElementById('fullscreen').addEventListener('click', () => {
      toggleFullscreen();
      frame.focus();
    });
    document.getElementById('again').addEventListener('click', () => {
      start(location.search);
      frame.focus();
    });
    formFromQuery(location.search);
  }
  start(location.search);

  // Served pages keep their files for offline use (pages opened from disk
  // have them anyway).
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol) && !bench) {
    navigator.serviceWorker.register('offline.js').catch(() => {});
  }
})();
