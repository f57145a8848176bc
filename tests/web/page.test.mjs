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

test('the picture is scaled by whole device pixels where they fit', async () => {
  for (const [width, height, ratio] of [[1600, 1200, 1], [900, 700, 2], [500, 500, 1]]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    const { pageUrl } = await import('./browser.mjs');
    await page.goto(pageUrl('?program=spinsong&args=-i'), { waitUntil: 'load' });
    await waitForState(page, 'running');
    const box = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
    const stage = await page.$eval('#stage', (s) => [s.clientWidth, s.clientHeight]);
    const devicePixels = box.width * ratio;
    const factor = Math.floor(Math.min((stage[0] * ratio) / 640, (stage[1] * ratio) / 480));
    if (factor >= 1) assert.equal(devicePixels, 640 * factor, `${width}x${height}@${ratio}`);
    else assert.ok(box.width <= stage[0] && box.height <= stage[1] + 0.5);
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01);
    await page.close();
  }
});

test('the button and Alt+Enter switch to full screen and back', async () => {
  const page = await openPage(browser, '?program=spinsong&args=-i');
  await waitForState(page, 'running');
  const shown = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.equal(await shown(), 'stage');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null);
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

// Fixed-time runs: the canvas after the virtual time given equals the
// headless host's screenshot at that time.
const fixedRuns = [
  { name: 'spinsong rings', program: 'spinsong', args: ['-i'], until: 3 },
  { name: 'spinsong rings through WebGL', program: 'spinsong', args: ['-i'], until: 3, renderer: 'webgl' },
  { name: 'spinpace 350 lines through WebGL', program: 'spinpace', args: ['-s'], clock: '43200+0.06', until: 8, renderer: 'webgl' },
  { name: 'spinsong intro', program: 'spinsong', args: [], until: 2 },
  { name: 'spinsong melody', program: 'spinsong', args: ['-i', '-m'], until: 3 },
  { name: 'spinpace 350 lines', program: 'spinpace', args: ['-s'], clock: '43200+0.06', until: 8 },
  { name: 'spinkeys keys', program: 'spinkeys', args: ['-i'], keys: '1=4 1.5=s 2=z 2.2=h', until: 3 },
  { name: 'spinsong exit', program: 'spinsong', args: ['-i'], keys: '1=x', until: 5 },
];

for (const run of fixedRuns) {
  test(`fixed time: ${run.name} equals the headless screenshot`, async () => {
    const shot = path.join(scratch, `${run.name.replace(/ /g, '-')}.png`);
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
    const errors = [];
    const page = await openPage(browser, query, { errors, renderer: run.renderer });
    await waitForState(page, 'ended', 60000);
    assert.equal(await page.evaluate(() => window.spinPage.renderer), run.renderer || '2d');
    const canvas = await canvasPixels(page);
    const expected = await page.evaluate(async (png) => {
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
    assert.equal(`${canvas.width}x${canvas.height}`, `${expected.width}x${expected.height}`);
    let differing = 0;
    for (let i = 0; i < canvas.data.length; i += 4) {
      if (canvas.data[i] !== expected.data[i] || canvas.data[i + 1] !== expected.data[i + 1] ||
          canvas.data[i + 2] !== expected.data[i + 2]) differing += 1;
    }
    assert.equal(differing, 0, 'pixels that differ');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
