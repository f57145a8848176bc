// Debian's chromium, headless, driven by puppeteer-core: no browser
// download. SPIN_CHROMIUM names another binary; otherwise chromium is
// looked up on PATH.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageFolder = process.env.SPIN_WEB_DIR || path.resolve(here, '../../build-web');

function chromiumPath() {
  if (process.env.SPIN_CHROMIUM) return process.env.SPIN_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set SPIN_CHROMIUM)');
}

export async function launch({ width = 1024, height = 800 } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'spin-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    defaultViewport: { width, height, deviceScaleFactor: 1 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export function pageUrl(query = '', file = 'index.html') {
  return pathToFileURL(path.join(pageFolder, file)).href + query;
}

// A page that fails the run on any console error or page error.
// renderer: 'webgl' or '2d' instead of the page's own choice; viewport:
// [width, height, device pixel ratio] instead of the browser's.
export async function openPage(browser, query, { file, errors = [], renderer, viewport } = {}) {
  const page = await browser.newPage();
  if (viewport) {
    const [width, height, deviceScaleFactor] = viewport;
    await page.setViewport({ width, height, deviceScaleFactor });
  }
  if (renderer) await page.evaluateOnNewDocument((kind) => { window.spinRenderer = kind; }, renderer);
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(pageUrl(query, file), { waitUntil: 'load' });
  return page;
}
