// The web page's speed in headless chromium: main-thread time per frame
// with the picture shown at 1280 x 960, and how soon after loading from
// disk the first frame is on the canvas. Prints the figures.
import { launch, pageUrl } from './browser.mjs';

const seconds = Number(process.env.SPIN_BENCH_SECONDS || 10);
const browser = await launch({ width: 1400, height: 1100 });

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return `mean ${mean.toFixed(3)} ms, median ${at(0.5).toFixed(3)}, p95 ${at(0.95).toFixed(3)}, max ${sorted.at(-1).toFixed(3)} (${sorted.length} frames)`;
}

async function frameTimes(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100, deviceScaleFactor: 1 });
  await page.goto(pageUrl(query, 'bench.html'), { waitUntil: 'load' });
  await page.waitForFunction(() => window.spinPage.frameMs.length > 30);
  const size = await page.$eval('#screen', (c) => `${c.clientWidth}x${c.clientHeight}`);
  // The browser's own count of main-thread work over the same frames.
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  await page.evaluate(() => { window.spinPage.frameMs.length = 0; });
  const start = await metric();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await metric();
  const ours = await page.evaluate(() => window.spinPage.frameMs.slice());
  const task = ((end.TaskDuration - start.TaskDuration) * 1000) / ours.length;
  await page.close();
  console.log(`${query} at ${size}:`);
  console.log(`  program frame and canvas copy: ${summary(ours)}`);
  console.log(`  all main-thread tasks per frame (chromium's TaskDuration): ${task.toFixed(3)} ms`);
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
await firstFrame('?program=spinsong');
await firstFrame('?program=spinsong&args=-i');
await browser.close();
