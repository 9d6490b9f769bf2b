// Driving the web build in Debian's headless Chromium (puppeteer-core over the DevTools
// protocol, no browser of its own): a page at a phone's size, the game's probe
// (app/xiangqi/web_probe.cpp) to find where things are, and real touch taps on the canvas.
import puppeteer from 'puppeteer-core';

export const baseUrl = process.env.XQ_WEB_URL || 'http://127.0.0.1:8080/';
export const bareUrl = process.env.XQ_WEB_BARE_URL || '';  // served without the isolation headers
export const shotDir = process.env.XQ_WEB_SHOTS || 'build-web/shots';

export async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // WebGL in software (no GPU on CI); sound may start without a gesture.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage', ...extraArgs],
  });
}

// A page of its own storage (a fresh player) at a phone's size; every console error and page
// error is kept in page.errors.
export async function openPage(browser, width, height) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e && e.message || e)));
  page.context = context;
  return page;
}

export async function probe(page, command) {
  return page.evaluate((c) => {
    const n = Module.lengthBytesUTF8(c) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(c, p, n);
    const r = Module._xq_probe(p);
    const text = Module.UTF8ToString(r);
    Module._free(p);
    Module._free(r);
    return JSON.parse(text);
  }, command);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` (an async function) until it returns something truthy.
export async function until(what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check().catch(() => null);
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

export async function started(page) {
  await until('the game to start', () => page.evaluate(
      () => typeof Module !== 'undefined' && !!Module._xq_probe && Module._xq_frames_run() > 0),
      60000);
}

export async function rectOf(page, name) {
  const r = await probe(page, 'rect ' + name);
  return r.found ? r : null;
}

export async function waitFor(page, name, timeoutMs) {
  return until(name + ' on screen', () => rectOf(page, name), timeoutMs);
}

// A finger's tap on the middle of the object (as the phone sends it: touchstart, touchend).
export async function tap(page, name) {
  const r = await waitFor(page, name);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  await sleep(120);
}

export async function pref(page, key) {
  return (await probe(page, 'pref ' + key)).value;
}

export async function shot(page, name) {
  await page.screenshot({path: `${shotDir}/${name}.png`});
}

// Every piece of one side with its place on the screen, "Image_BlackItem_Ma1@(x,y)".
export async function piecePlaces(page, side) {
  const text = (await probe(page, 'dump')).text;
  return text.split('\n').filter((l) => l.includes(`Image_${side}Item_`))
      .map((l) => l.trim().replace(/ sprite=\S+/, '')).sort().join('\n');
}
