// The page around the programs: starts a run of the WebAssembly module for
// the chosen program and options, hands it the canvas, the keys and Web
// Audio, and shows how it ended.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const form = document.getElementById('options');
  const context = canvas.getContext('2d', { alpha: false });
  const bench = document.body.classList.contains('bench');
  const spin = (window.spinPage = { runs: 0, firstFrameMs: null, frameMs: [], tones: 0 });

  // --- The 4:3 picture: whole device-pixel factors where they fit. ---
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const factor = Math.floor(Math.min((width * ratio) / 640, (height * ratio) / 480));
    let cssWidth;
    if (factor >= 1) {
      cssWidth = (640 * factor) / ratio;
    } else {
      cssWidth = Math.min(width, (height * 4) / 3);
    }
    canvas.style.width = `${cssWidth}px`;
    canvas.style.height = `${(cssWidth * 3) / 4}px`;
  }
  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', watchRatio);
    ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratioQuery.addEventListener('change', watchRatio);
    fit();
  }
  new ResizeObserver(fit).observe(stage);
  watchRatio();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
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
  }

  function pageFor(run) {
    const live = () => run === current;
    return {
      draw(heap, pointer, width, height, top, bottom) {
        if (!live()) return;
        if (!run.image || run.imageHeight !== height || run.image.data.buffer !== heap.buffer) {
          run.image = new ImageData(
            new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
          run.imageHeight = height;
        }
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
        context.putImageData(run.image, 0, 0, 0, top, width, bottom - top);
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
        audio.hush();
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

  function stopCurrent() {
    if (current && current.module && current.host) current.module._spin_stop(current.host);
    current = null;
  }

  async function start(query) {
    stopCurrent();
    const run = {};
    current = run;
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
      const run = current;
      if (!run || !run.module || !run.host) return;
      const module = run.module;
      module.stringToUTF8(event.key, module._spin_key_text(run.host), 32);
      const taken = module._spin_key_down(run.host, event.ctrlKey, event.altKey, event.repeat);
      // The browser keeps its own keys (reload, full screen, tools) and Ctrl combinations.
      const browsers = /^F(5|11|12)$/.test(event.key) || event.ctrlKey || event.metaKey;
      if (taken && !browsers) event.preventDefault();
    },
    true,
  );
  window.addEventListener('pointerdown', () => audio.start(), true);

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
    canvas.focus();
  }
  if (form) {
    form.addEventListener('submit', startFromForm);
    form.elements.program.addEventListener('change', melodyShown);
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    document.getElementById('again').addEventListener('click', () => {
      start(location.search);
      canvas.focus();
    });
    formFromQuery(location.search);
  }
  start(location.search);
})();
