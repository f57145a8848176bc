// The web page in Debian's chromium, headless: loading, the picture, keys,
// the 350-line mode, sound reaching Web Audio, bad addresses, and the
// fixed-time mode against the headless host's screenshots.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';

const buildDir = process.env.SPIN_BUILD_DIR || path.resolve(import.meta.dirname, '../../build');
let browser;
let scratch;
before(async () => {
  browser = await launch();
  scratch = mkdtempSync(path.join(tmpdir(), 'spin-web-'));
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitForState(page, state, timeout = 20000) {
  await page.waitForFunction((s) => document.body.dataset.state === s, { timeout }, state);
}

// The canvas as [width, height, RGBA bytes].
async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    // Copied through a 2D canvas, whatever kind of context the screen has.
    const canvas = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const image = context.getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: Array.from(image.data) };
  });
  return { width, height, data: Uint8Array.from(data) };
}

function colourCounts({ data }) {
  const counts = new Map();
  for (let i = 0; i < data.length; i += 4) {
    const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return counts;
}

test('the page loads with no console error and shows rings whose colours slide', async () => {
  const errors = [];
  const page = await openPage(browser, '?program=spinsong&args=-i', { errors });
  await waitForState(page, 'running');
  await sleep(2500);
  const first = colourCounts(await canvasPixels(page));
  await sleep(1500);
  const second = colourCounts(await canvasPixels(page));
  const lit = (counts) => [...counts].filter(([key]) => key !== 0).reduce((n, [, c]) => n + c, 0);
  assert.ok(lit(first) > 500, `rings drawn: ${lit(first)} lit pixels`);
  const moved = [...second.keys()].filter((key) => key !== 0 && !first.has(key)).length;
  assert.ok(moved >= 1, `colours slid: ${moved} new colours`);
  assert.deepEqual(errors, []);
  await page.close();
});

function headlessText(program, args) {
  return execFileSync(path.join(buildDir, program), args, {
    env: { ...process.env, SPIN_HOST: 'headless', SPIN_KEYS: '1=x 1.1=esc' },
  }).toString();
}

test('a key ends spinsong with its banner, and the page can start again', async () => {
  const page = await openPage(browser, '?program=spinsong&args=-i');
  await waitForState(page, 'running');
  await sleep(800);
  await page.keyboard.press('x');
  await waitForState(page, 'ended');
  const text = await page.$eval('#exit-text', (element) => element.textContent);
  assert.equal(text, headlessText('spinsong', ['-i']));
  assert.equal((await canvasPixels(page)).height, 400, 'the text mode on the canvas');
  await page.click('#again');
  await waitForState(page, 'running');
  await sleep(500);
  assert.equal((await canvasPixels(page)).height, 480);
  await page.close();
});

test('spinkeys takes its steering keys and ends on Escape; -s shows 640 x 350 at 4:3', async () => {
  const page = await openPage(browser, '?program=spinkeys&args=-i%20-s');
  await waitForState(page, 'running');
  // "x" draws the new rings in colour 1 first, so that a trail that began
  // in a random bright white does not count as the steering's work.
  for (let i = 0; i < 30; i += 1) {
    await page.keyboard.press('x');
    await sleep(100);
  }
  const white = (pixels) => colourCounts(pixels).get(0xffffff) || 0;
  const before = await canvasPixels(page);
  assert.equal(before.height, 350);
  const box = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `4:3 box ${box.width}x${box.height}`);
  // "p" draws the new rings in colour 15, bright white in the default
  // palette (pressed again and again, as a random colour change may come);
  // in three seconds the 78 rings of the trail are new ones.
  const lit = (pixels) => [...colourCounts(pixels)].reduce((n, [key, c]) => n + (key ? c : 0), 0);
  assert.ok(white(before) < lit(before) / 2, `white ${white(before)} of ${lit(before)}`);
  for (let i = 0; i < 30; i += 1) {
    await page.keyboard.press('p');
    await sleep(100);
  }
  const after_ = await canvasPixels(page);
  assert.ok(white(after_) > lit(after_) / 2, `white ${white(after_)} of ${lit(after_)}`);
  await page.keyboard.press('x');
  await sleep(300);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.keyboard.press('Escape');
  await waitForState(page, 'ended');
  const text = await page.$eval('#exit-text', (element) => element.textContent);
  assert.equal(text, headlessText('spinkeys', ['-i', '-s']));
  await page.close();
});

test('the form starts the program chosen with its options and keeps them in the address', async () => {
  const page = await openPage(browser, '');
  await waitForState(page, 'running');
  await page.select('select[name=program]', 'spinkeys');
  assert.equal(await page.$eval('#melody', (label) => label.hidden), true, 'no -m for spinkeys');
  await page.click('input[name=i]');
  await page.click('input[name=s]');
  await page.click('#options button[type=submit]');
  await waitForState(page, 'running');
  assert.equal(await page.evaluate(() => location.search), '?program=spinkeys&args=-i%20-s');
  await sleep(500);
  assert.equal((await canvasPixels(page)).height, 350, 'no colour sliding: the 350-line mode');
  await page.keyboard.press('Escape');
  await waitForState(page, 'ended');
  assert.equal(await page.$eval('#exit-text', (e) => e.textContent), headlessText('spinkeys', ['-i']));
  await page.close();
});

test('the help screen waits for a key and stays as the exit text', async () => {
  const page = await openPage(browser, '?program=spinpace&args=%3F');
  await waitForState(page, 'running');
  await sleep(500);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.keyboard.press('Shift');
  await waitForState(page, 'ended');
  const text = await page.$eval('#exit-text', (element) => element.textContent);
  assert.match(text, /^ {2}Command line parameters:$/m);
  assert.match(text, /^Smash the keyboard\.\.\.$/m);
  await page.close();
});

// Note i (C = 1 .. B = 12) in octave o: F6(i) / 2^(6 - o) Hz, halves up.
const F6 = [4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902];
function pitch(text) {
  const [, octave, letter, flat] = /^o(\d)([a-g])(-?)$/.exec(text);
  const note = { c: 1, d: 3, e: 5, f: 6, g: 8, a: 10, b: 12 }[letter] - (flat ? 1 : 0);
  return Math.floor(F6[note - 1] / 2 ** (6 - Number(octave)) + 0.5);
}
const tuneNotes = ['o1f', 'o1e', 'o1e-', 'o1d', 'o1d-', 'o1c', 'o4c', 'o4e-', 'o4g', 'o4a-',
  'o3a-', 'o3g', 'o3e-', 'o3c', 'o0f', 'o0e', 'o0e-', 'o0d', 'o0d-', 'o0c'];

test('the melody reaches Web Audio at its pitches in 12 ms notes after a click', async () => {
  const page = await browser.newPage();
  // A tap on the oscillator's frequency and the gain's switching.
  await page.evaluateOnNewDocument(() => {
    window.tap = { frequency: [], gain: [] };
    const wrap = (param, list) => {
      const set = param.setValueAtTime.bind(param);
      param.setValueAtTime = (value, time) => {
        list.push([value, time]);
        return set(value, time);
      };
    };
    const oscillator = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const node = oscillator.call(this);
      wrap(node.frequency, window.tap.frequency);
      return node;
    };
    const gain = AudioContext.prototype.createGain;
    AudioContext.prototype.createGain = function () {
      const node = gain.call(this);
      wrap(node.gain, window.tap.gain);
      return node;
    };
  });
  const { pageUrl } = await import('./browser.mjs');
  await page.goto(pageUrl('?program=spinsong&args=-i%20-m'), { waitUntil: 'load' });
  await waitForState(page, 'running');
  // The notes begin at the 33rd frame; none reaches the audio before a click.
  await sleep(1200);
  assert.deepEqual(await page.evaluate(() => window.tap.frequency), []);
  await page.click('#screen');
  await sleep(3000);
  const tap = await page.evaluate(() => window.tap);
  assert.ok(tap.frequency.length > 30, `notes played: ${tap.frequency.length}`);
  const allowed = new Set(tuneNotes.map(pitch));
  for (const [frequency] of tap.frequency) assert.ok(allowed.has(frequency), `${frequency} Hz`);
  // Seven ticks of 2048 / 1193182 s: 5 units of a 1/64 note at tempo 250.
  const length = (7 * 2048) / 1193182;
  const on = tap.gain.filter(([value]) => value > 0);
  const off = tap.gain.filter(([value]) => value === 0);
  assert.equal(on.length, tap.frequency.length);
  for (let i = 0; i < on.length && i < off.length; i += 1) {
    assert.ok(Math.abs(off[i][1] - on[i][1] - length) < 1e-6, `note ${i} lasts ${off[i][1] - on[i][1]}`);
  }
  await page.close();
});

test('a page address it cannot run with gives a message, never a blank canvas', async () => {
  const cases = [
    ['?program=spinwhirl', /unknown program "spinwhirl"/],
    ['?clock=noon', /"clock".*START/],
    ['?keys=1%3Dxy', /unknown key "xy"/],
    ['?colour=red', /unknown address parameter "colour"/],
    ['?args=%zz', /malformed %-escape/],
  ];
  for (const [query, expected] of cases) {
    const errors = [];
    const page = await openPage(browser, query, { errors });
    await waitForState(page, 'error');
    assert.match(await page.$eval('#message', (element) => element.textContent), expected);
    assert.ok(errors.some((error) => expected.test(error)), `console: ${errors}`);
    const counts = colourCounts(await canvasPixels(page));
    assert.ok(counts.size > 1, `${query}: the canvas shows the message`);
    await page.close();
  }
});

// The frame's box and the space it is in, in device pixels.
async function boxInSpace(page, ratio) {
  const { box, space } = await page.evaluate(() => ({
    box: document.getElementById('frame').getBoundingClientRect().toJSON(),
    space: document.getElementById('picture').getBoundingClientRect().toJSON(),
  }));
  const device = (r) => ({
    left: r.left * ratio, top: r.top * ratio, width: r.width * ratio, height: r.height * ratio,
  });
  return { box: device(box), space: device(space) };
}

test('the picture fills the space below the form at 4:3 in each scale, at any size and ratio', async () => {
  const sizes = [[1920, 1000, 1], [1366, 768, 1], [390, 844, 3], [1280, 800, 2], [1000, 700, 1.5]];
  for (const [[width, height, ratio], renderer] of sizes.flatMap((size) => [[size, '2d'], [size, 'webgl']])) {
    const page = await openPage(browser, '?program=spinsong&args=-i', { renderer, viewport: [width, height, ratio] });
    await waitForState(page, 'running');
    await page.waitForFunction(() => window.spinPage.firstFrameMs !== null);
    for (const scale of ['sharp', 'whole', 'smooth']) {
      await page.select('select[name=scale]', scale);
      const where = `${width}x${height}@${ratio} ${scale} ${renderer}`;
      const { box, space } = await boxInSpace(page, ratio);
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.005, `${where}: 4:3 ${box.width}x${box.height}`);
      assert.ok(box.left >= space.left - 0.5 && box.top >= space.top - 0.5, `${where}: inside`);
      assert.ok(box.width <= space.width + 0.5 && box.height <= space.height + 0.5, `${where}: inside`);
      // Centred in the space, to a device pixel.
      assert.ok(Math.abs(box.left - space.left - (space.width - box.width) / 2) <= 1, `${where}: centred`);
      // Filled to the device pixel on one side.
      const filled = box.width >= space.width - 1.5 || box.height >= space.height - 1.5;
      if (scale === 'whole') {
        const factor = box.width / 640;
        assert.ok(Number.isInteger(Math.round(factor * 1000) / 1000), `${where}: factor ${factor}`);
        assert.ok(640 * (factor + 1) > space.width || 480 * (factor + 1) > space.height,
          `${where}: a larger whole factor fits`);
      } else {
        assert.ok(filled, `${where}: fills ${JSON.stringify({ box, space })}`);
      }
      const shown = await page.evaluate(() => window.spinPage.scale);
      assert.equal(shown, scale === 'sharp' && box.width % 640 === 0 ? 'whole' : scale, where);
      // WebGL draws the sharp scale at the box's device pixels, the
      // others at the picture's size for the page's style to scale.
      const drawn = await page.$eval('#screen', (canvas) => [canvas.width, canvas.height]);
      if (renderer === 'webgl') {
        const wanted = shown === 'sharp' ? [Math.round(box.width), Math.round(box.height)] : [640, 480];
        assert.deepEqual(drawn, wanted, where);
      }
    }
    await page.close();
  }
});

test('sharp: every point of the picture is a block of whole multiples, drawn down to the space', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
  const { pageUrl } = await import('./browser.mjs');
  for (const args of ['-i', '-i%20-s']) {
    await page.goto(pageUrl(`?program=spinsong&args=${args}&clock=43200+0.001&until=2`), { waitUntil: 'load' });
    await waitForState(page, 'ended', 60000);
    const result = await page.evaluate(() => {
      const pixelsOf = (canvas) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        return context.getImageData(0, 0, canvas.width, canvas.height).data;
      };
      const screen = document.getElementById('screen');
      const sharp = document.getElementById('sharp');
      const box = document.getElementById('frame').getBoundingClientRect();
      const source = pixelsOf(screen);
      const shown = pixelsOf(sharp);
      let differing = 0;
      const across = sharp.width / screen.width;
      const down = sharp.height / screen.height;
      for (let y = 0; y < sharp.height; y += 1) {
        for (let x = 0; x < sharp.width; x += 1) {
          const from = (Math.floor(y / down) * screen.width + Math.floor(x / across)) * 4;
          const to = (y * sharp.width + x) * 4;
          if (shown[to] !== source[from] || shown[to + 1] !== source[from + 1] ||
              shown[to + 2] !== source[from + 2]) differing += 1;
        }
      }
      const visible = getComputedStyle(sharp).display !== 'none' &&
        getComputedStyle(screen).visibility === 'hidden';
      return { across, down, rows: screen.height, width: box.width, height: box.height, differing, visible };
    });
    const where = `${args}: ${JSON.stringify(result)}`;
    assert.ok(result.visible, where);
    assert.equal(result.differing, 0, where);
    // The smallest whole multiples at least as large as the box.
    assert.ok(Number.isInteger(result.across) && Number.isInteger(result.down), where);
    assert.ok(640 * result.across >= result.width && 640 * (result.across - 1) < result.width, where);
    assert.ok(result.rows * result.down >= result.height - 0.5, where);
    assert.ok(result.rows * (result.down - 1) < result.height, where);
  }
  await page.close();
});

test('on a touch screen a tap ends the show, and spinkeys is steered from its key strip', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const { pageUrl } = await import('./browser.mjs');
  const centre = async () => {
    const r = await page.$eval('#picture', (element) => element.getBoundingClientRect().toJSON());
    return [r.left + r.width / 2, r.top + r.height / 2];
  };
  await page.goto(pageUrl('?program=spinsong&args=-i'), { waitUntil: 'load' });
  await waitForState(page, 'running');
  assert.equal(await page.$eval('#keys', (keys) => keys.hidden), true, 'no key strip for spinsong');
  await sleep(500);
  await page.touchscreen.tap(...(await centre()));
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => window.spinPage.status), 0);

  // -s: no colour sliding, so colour 15 stays bright white.
  await page.goto(pageUrl('?program=spinkeys&args=-i%20-s'), { waitUntil: 'load' });
  await waitForState(page, 'running');
  assert.equal(await page.$eval('#keys', (keys) => keys.hidden), false, 'the key strip is shown');
  const { box, space } = await boxInSpace(page, 3);
  assert.ok(box.width > space.width - 1.5, 'the picture still fills the space above the strip');
  // "x" from the strip first: the new rings in colour 1, so that a trail
  // that began in a random bright white does not count as the strip's work.
  for (let i = 0; i < 30; i += 1) {
    await page.tap('#keys button[data-key="x"]');
    await sleep(100);
  }
  const colours = async () => colourCounts(await canvasPixels(page));
  const lit = (counts) => [...counts].reduce((n, [key, c]) => n + (key ? c : 0), 0);
  const before = await colours();
  assert.ok((before.get(0xffffff) || 0) < lit(before) / 2);
  // "p": the new rings in colour 15, bright white (tapped again and again,
  // as a random colour change may come).
  for (let i = 0; i < 30; i += 1) {
    await page.tap('#keys button[data-key="p"]');
    await sleep(100);
  }
  const after_ = await colours();
  assert.ok((after_.get(0xffffff) || 0) > lit(after_) / 2, 'rings turned white from the strip');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.touchscreen.tap(...(await centre()));
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => window.spinPage.status), 0);
  await page.close();
});

test('timing=1 in the address reports the first picture and the counts on the console', async () => {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const { pageUrl } = await import('./browser.mjs');
  await page.goto(pageUrl('?program=spinsong&args=-i&timing=1'), { waitUntil: 'load' });
  await waitForState(page, 'running');
  await sleep(1000);
  await page.keyboard.press('x');
  await waitForState(page, 'ended');
  assert.ok(lines.some((line) => /^first picture shown \d+\.\d ms after start$/.test(line)), lines.join('\n'));
  const report = lines.find((line) => line.startsWith('pictures shown'));
  const shown = Number(/^pictures shown (\d+) in ([\d.]+) s/.exec(report)?.[1]);
  assert.ok(shown >= 10, report);
  await page.close();
});

test('a mouse click on the picture does not end the show', async () => {
  const page = await openPage(browser, '?program=spinsong&args=-i');
  await waitForState(page, 'running');
  await page.click('#picture');
  await sleep(500);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.close();
});

test('the button and Alt+Enter switch to full screen and back', async () => {
  const page = await openPage(browser, '?program=spinsong&args=-i');
  await waitForState(page, 'running');
  // Each switch is waited for until the browser has finished it (its change
  // event), so the next one never lands in the middle of a transition; polled
  // by time, as animation frames may pause while the page changes size.
  await page.evaluate(() => {
    window.fullscreenChanges = 0;
    document.addEventListener('fullscreenchange', () => { window.fullscreenChanges += 1; });
  });
  const shown = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.click('#fullscreen');
  await page.waitForFunction(() => window.fullscreenChanges === 1, { polling: 100 });
  assert.equal(await shown(), 'stage');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => window.fullscreenChanges === 2, { polling: 100 });
  assert.equal(await shown(), null);
  // Neither the Alt nor the Enter of the switch ended the program.
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.close();
});

test('a served page starts again offline once it has been loaded', async () => {
  const { createServer } = await import('node:http');
  const { pageFolder } = await import('./browser.mjs');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    try {
      const body = readFileSync(path.join(pageFolder, path.normalize(name)));
      response.writeHead(200, { 'content-type': types[path.extname(name)] || 'text/plain' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const page = await browser.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/?program=spinsong&args=-i`);
    await waitForState(page, 'running');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();  // now under the worker's control
    await waitForState(page, 'running');
    await page.setOfflineMode(true);
    await page.reload();
    await waitForState(page, 'running');
    await page.waitForFunction(() => window.spinPage.firstFrameMs !== null);
  } finally {
    await page.close();
    server.close();
  }
});

// The sharp scale as the native hosts work it out, from the rule: along
// each axis output position j covers source [j, j + 1) * source / out;
// a source pixel's share, in 256ths, is the running total of the part
// covered up to its end, rounded half up, less the total before it. Each
// output pixel is the sum of its source colours times both shares,
// rounded from 65536ths.
function sharpTaps(source, out) {
  const taps = [];
  for (let j = 0; j < out; j += 1) {
    const from = j * source; // in 1 / out of a source pixel
    const to = from + source;
    const list = [];
    let before = 0;
    for (let s = Math.floor(from / out); s * out < to; s += 1) {
      const total = Math.floor((256 * (Math.min((s + 1) * out, to) - from)) / source + 0.5);
      list.push([s, total - before]);
      before = total;
    }
    taps.push(list);
  }
  return taps;
}

function sharpScaled(picture, width, height) {
  const columns = sharpTaps(picture.width, width);
  const rows = sharpTaps(picture.height, height);
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const sum = [0, 0, 0];
      for (const [row, rowShare] of rows[y]) {
        for (const [column, columnShare] of columns[x]) {
          const at = (row * picture.width + column) * 4;
          for (let c = 0; c < 3; c += 1) sum[c] += picture.data[at + c] * rowShare * columnShare;
        }
      }
      const to = (y * width + x) * 4;
      for (let c = 0; c < 3; c += 1) data[to + c] = Math.floor((sum[c] + 32768) / 65536);
      data[to + 3] = 255;
    }
  }
  return { width, height, data };
}

// The largest difference of a channel, and how many pixels differ at all.
function difference(a, b) {
  let most = 0;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let here = 0;
    for (let c = 0; c < 3; c += 1) here = Math.max(here, Math.abs(a.data[i + c] - b.data[i + c]));
    most = Math.max(most, here);
    if (here) differing += 1;
  }
  return { most, differing };
}

test('the sharp scale table matches the area rule on small cases worked by hand', () => {
  // 2 source pixels onto 3: thirds of 256 (85.33, rounded as running totals).
  assert.deepEqual(sharpTaps(2, 3), [[[0, 256]], [[0, 128], [1, 128]], [[1, 256]]]);
  // 3 onto 2: 1.5 source pixels each, 2/3 and 1/3 of 256.
  assert.deepEqual(sharpTaps(3, 2), [[[0, 171], [1, 85]], [[1, 85], [2, 171]]]);
  // 640 onto 1000: output 1 covers 0.64 .. 1.28, 56.25% and 43.75%.
  assert.deepEqual(sharpTaps(640, 1000)[1], [[0, 144], [1, 112]]);
});

// A single white point moved across the picture through the WebGL
// renderer, each move sending only the rows it changed: its total
// brightness on the canvas stays that of its area, wherever it lands.
test('sharp through WebGL: a moving point keeps its brightness, no twinkling', async () => {
  const { pageFolder } = await import('./browser.mjs');
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.addScriptTag({ path: path.join(pageFolder, 'gl_renderer.js') });
  for (const [width, height] of [[1013, 760], [1366, 1025], [480, 360]]) {
    const totals = await page.evaluate(([w, h]) => {
      const canvas = document.createElement('canvas');
      const renderer = window.spinGlRenderer.create(canvas);
      const heap = new Uint8Array(640 * 480 + 64);
      const palette = 640 * 480;
      heap.set([255, 255, 255, 255], palette + 15 * 4);
      heap.fill(255, palette + 3, palette + 4);
      renderer.show([w, h]);
      renderer.draw(heap, 0, palette, true, 640, 480, 0, 480);
      const copy = document.createElement('canvas');
      copy.width = w;
      copy.height = h;
      const context = copy.getContext('2d', { willReadFrequently: true });
      const found = [];
      let last = -1;
      for (let step = 0; step < 40; step += 1) {
        const x = 200 + step;
        const y = 150 + Math.floor(step / 3);
        const at = y * 640 + x;
        if (last >= 0) heap[last] = 0;
        heap[at] = 15;
        const rows = [Math.floor(Math.min(last < 0 ? at : last, at) / 640), y + 1];
        renderer.draw(heap, 0, palette, false, 640, 480, rows[0], rows[1]);
        last = at;
        context.drawImage(canvas, 0, 0);
        const data = context.getImageData(0, 0, w, h).data;
        const sum = [0, 0, 0, 0]; // red, green, blue, pixels lit
        for (let i = 0; i < data.length; i += 4) {
          for (let c = 0; c < 3; c += 1) sum[c] += data[i + c];
          if (data[i]) sum[3] += 1;
        }
        found.push(sum);
      }
      return { canvas: [canvas.width, canvas.height], found };
    }, [width, height]);
    const where = `${width}x${height}`;
    assert.deepEqual(totals.canvas, [width, height], where);
    const area = (255 * width * height) / (640 * 480);
    const red = totals.found.map((sum) => sum[0]);
    // Each lit pixel may round by half a level, and the shares in 256ths
    // add about a level (a point one output pixel wider or narrower, as
    // nearest neighbour draws it, would be off by a whole row of levels).
    for (const [r, g, b, lit] of totals.found) {
      assert.deepEqual([g, b], [r, r], `${where}: grey`);
      assert.ok(Math.abs(r - area) <= lit / 2 + 1, `${where}: ${r} over ${lit} pixels for ${area.toFixed(1)} (${red})`);
    }
  }
  await page.close();
});

// Fixed-time runs: the canvas after the virtual time given equals the
// headless host's screenshot at that time; through WebGL in the sharp
// scale, the screenshot scaled to the canvas by the rule above (to 1 per
// channel, the GPU's rounding), at the area's device pixels.
const fixedRuns = [
  { name: 'spinsong rings', program: 'spinsong', args: ['-i'], until: 3 },
  { name: 'spinsong rings through WebGL, sharp', program: 'spinsong', args: ['-i'], until: 3, renderer: 'webgl' },
  { name: 'spinsong rings through WebGL, sharp below one whole factor', program: 'spinsong', args: ['-i'],
    until: 3, renderer: 'webgl', viewport: [470, 420, 1] },
  { name: 'spinsong rings through WebGL, sharp at ratio 1.5', program: 'spinsong', args: ['-i'], until: 3,
    renderer: 'webgl', viewport: [900, 700, 1.5] },
  { name: 'spinsong rings through WebGL, whole', program: 'spinsong', args: ['-i'], until: 3, renderer: 'webgl',
    scale: 'whole' },
  { name: 'spinsong rings through WebGL after a lost context', program: 'spinsong', args: ['-i'], until: 3,
    renderer: 'webgl', loseContext: true },
  { name: 'spinpace 350 lines through WebGL, sharp', program: 'spinpace', args: ['-s'], clock: '43200+0.06',
    until: 8, renderer: 'webgl' },
  { name: 'spinsong intro', program: 'spinsong', args: [], until: 2 },
  { name: 'spinsong melody', program: 'spinsong', args: ['-i', '-m'], until: 3 },
  { name: 'spinpace 350 lines', program: 'spinpace', args: ['-s'], clock: '43200+0.06', until: 8 },
  { name: 'spinkeys keys', program: 'spinkeys', args: ['-i'], keys: '1=4 1.5=s 2=z 2.2=h', until: 3 },
  { name: 'spinsong exit', program: 'spinsong', args: ['-i'], keys: '1=x', until: 5 },
];

for (const run of fixedRuns) {
  test(`fixed time: ${run.name} equals the headless screenshot`, async () => {
    const shot = path.join(scratch, `${run.name.replace(/[ ,.]+/g, '-')}.png`);
    const clock = run.clock || '43200+0.001';
    execFileSync(path.join(buildDir, run.program), run.args, {
      env: {
        ...process.env,
        SPIN_HOST: 'headless',
        SPIN_CLOCK: clock,
        SPIN_KEYS: run.keys || '',
        SPIN_UNTIL: String(run.until),
        SPIN_SHOTS: `end=${shot}`,
      },
      stdio: 'ignore',
    });
    let query = `?program=${run.program}&clock=${clock}&until=${run.until}`;
    if (run.args.length) query += `&args=${encodeURIComponent(run.args.join(' '))}`;
    if (run.keys) query += `&keys=${encodeURIComponent(run.keys)}`;
    if (run.scale) query += `&scale=${run.scale}`;
    const errors = [];
    const shown = await openPage(browser, query, { errors, renderer: run.renderer, viewport: run.viewport });
    if (run.loseContext) {
      // Lost after the first picture and given back a little later, while
      // the run goes on drawing only what changes.
      await shown.waitForFunction(() => window.spinPage.firstFrameMs !== null, { timeout: 30000 });
      const lose = await shown.evaluateHandle(() =>
        document.getElementById('screen').getContext('webgl2').getExtension('WEBGL_lose_context'));
      await lose.evaluate((extension) => extension.loseContext());
      await new Promise((resolve) => setTimeout(resolve, 300));
      await lose.evaluate((extension) => extension.restoreContext());
    }
    await waitForState(shown, 'ended', 60000);
    assert.equal(await shown.evaluate(() => window.spinPage.renderer), run.renderer || '2d');
    const canvas = await canvasPixels(shown);
    const picture = await shown.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
    }, readFileSync(shot).toString('base64'));
    const sharp = (await shown.evaluate(() => window.spinPage.scale)) === 'sharp';
    let expected = picture;
    if (run.renderer === 'webgl' && sharp) {
      // The canvas is the area in device pixels, of no whole factor.
      const { box, ratio } = await shown.evaluate(() => ({
        box: document.getElementById('frame').getBoundingClientRect().toJSON(),
        ratio: window.devicePixelRatio,
      }));
      assert.ok(Math.abs(box.width * ratio - canvas.width) < 0.5 && Math.abs(box.height * ratio - canvas.height) < 0.5,
        `canvas ${canvas.width}x${canvas.height} for ${box.width * ratio}x${box.height * ratio}`);
      assert.ok(canvas.width % 640 !== 0, `${canvas.width}: no whole factor`);
      expected = sharpScaled(picture, canvas.width, canvas.height);
    }
    assert.equal(`${canvas.width}x${canvas.height}`, `${expected.width}x${expected.height}`);
    const { most, differing } = difference(canvas, expected);
    // The shader's sums are integers: a GPU's rounding may touch a rare
    // pixel, never a whole class of them (as a mix rounded down would).
    const where = `${differing} of ${canvas.width * canvas.height} pixels differ, by up to ${most}`;
    assert.ok(most <= (run.renderer === 'webgl' ? 1 : 0), where);
    assert.ok(differing <= (canvas.width * canvas.height) / 1000, where);
    assert.deepEqual(errors, []);
    await shown.close();
  });
}
