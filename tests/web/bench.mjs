// The web page's speed in headless chromium: main-thread time per frame
// with the picture shown at 1280 x 960 (a whole factor) and, through
// WebGL, in the sharp scale at sizes of no whole factor, and how soon
// after loading from disk the first frame is on the canvas. Prints the
// figures.
import { readdirSync, readFileSync } from 'node:fs';
import { launch, pageUrl } from './browser.mjs';

const seconds = Number(process.env.SPIN_BENCH_SECONDS || 10);
const browser = await launch({ width: 1400, height: 1100 });

// CPU seconds of the browser and all its processes (the GPU process,
// which draws WebGL in software here, and the renderers), from /proc.
const ticksPerSecond = 100;
function browserCpuSeconds() {
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // ended meanwhile
    }
  }
  const ours = new Set([browser.process().pid]);
  let ticks = 0;
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, stat] of stats) {
      if (!ours.has(pid) && ours.has(stat.parent)) {
        ours.add(pid);
        grew = true;
      }
    }
  }
  for (const pid of ours) ticks += stats.get(pid)?.ticks ?? 0;
  return ticks / ticksPerSecond;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return `mean ${mean.toFixed(3)} ms, median ${at(0.5).toFixed(3)}, p95 ${at(0.95).toFixed(3)}, max ${sorted.at(-1).toFixed(3)} (${sorted.length} frames)`;
}

// space: [width, height] of the picture's space in CSS pixels instead of
// bench.html's 1280 x 960; renderer: 'webgl' or '2d' instead of the page's
// own choice (which is 2D on chromium's software WebGL).
async function frameTimes(query, { space, renderer } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100, deviceScaleFactor: 1 });
  if (renderer) await page.evaluateOnNewDocument((kind) => { window.spinRenderer = kind; }, renderer);
  await page.goto(pageUrl(query, 'bench.html'), { waitUntil: 'load' });
  if (space) {
    await page.evaluate(([width, height]) => {
      Object.assign(document.getElementById('stage').style, { width: `${width}px`, height: `${height}px` });
    }, space);
  }
  await page.waitForFunction(() => window.spinPage.frameMs.length > 30);
  const size = await page.$eval('#frame', (f) => `${f.clientWidth}x${f.clientHeight} ${window.spinPage.scale}`);
  // The browser's own count of main-thread work over the same frames.
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  await page.evaluate(() => { window.spinPage.frameMs.length = 0; });
  const start = await metric();
  const cpuStart = browserCpuSeconds();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await metric();
  const cpu = browserCpuSeconds() - cpuStart;
  const ours = await page.evaluate(() => window.spinPage.frameMs.slice());
  const drawnBy = await page.evaluate(() => window.spinPage.renderer);
  const task = ((end.TaskDuration - start.TaskDuration) * 1000) / ours.length;
  await page.close();
  console.log(`${query} at ${size}, ${drawnBy}:`);
  console.log(`  program frame and canvas copy: ${summary(ours)}`);
  console.log(`  all main-thread tasks per frame (chromium's TaskDuration): ${task.toFixed(3)} ms`);
  console.log(`  all of chromium's processes: ${((cpu * 1000) / ours.length).toFixed(3)} ms CPU per frame, ` +
    `${((cpu / seconds) * 100).toFixed(0)}% of a core`);
}

async function firstFrame(query) {
  const runs = [];
  for (let i = 0; i < 5; i += 1) {
    const page = await browser.newPage();
    await page.goto(pageUrl(query), { waitUntil: 'load' });
    await page.waitForFunction(() => window.spinPage.firstFrameMs !== null);
    runs.push(await page.evaluate(() => ({
      frame: window.spinPage.firstFrameMs,
      load: performance.getEntriesByType('navigation')[0].loadEventEnd,
    })));
    await page.close();
  }
  const frame = runs.map((r) => r.frame).sort((a, b) => a - b);
  const load = runs.map((r) => r.load).sort((a, b) => a - b);
  console.log(`${query}: first frame ${frame[2].toFixed(1)} ms after navigation start ` +
    `(median of 5; load event ${load[2].toFixed(1)} ms; min..max ${frame[0].toFixed(1)}..${frame[4].toFixed(1)})`);
}

await frameTimes('?program=spinsong&args=-i');
await frameTimes('?program=spinkeys&args=-i');
await frameTimes('?program=spinsong&args=-i%20-s');
for (const space of [[1366, 768], [1000, 700]]) {
  for (const renderer of ['webgl', '2d']) {
    await frameTimes('?program=spinsong&args=-i', { space, renderer });
    await frameTimes('?program=spinsong&args=-i%20-s', { space, renderer });
  }
}
await firstFrame('?program=spinsong');
await firstFrame('?program=spinsong&args=-i');
await browser.close();
