// The web build's figures (make bench-web): the download, the time from navigation to the
// login's first frame in headless Chromium, an idle menu's frames and CPU over 5 s, and the
// engine in the browser against the native program on the same positions.
//   XQ_WEB_URL (the served build-web/), XQ_ENGINE (the native xiangqi-engine)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {spawnSync} from 'node:child_process';
import {baseUrl, launch, openPage, sleep, started, tap, until, waitFor} from '../../tests/web/page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const web = path.join(root, 'build-web');
const engine = process.env.XQ_ENGINE || path.join(root, 'build/bin/xiangqi-engine');
const rows = [];
const row = (what, figure) => { rows.push([what, figure]); console.log(`${what}: ${figure}`); };
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The download.
let raw = 0, packed = 0;
const parts = [];
for (const f of ['xiangqi.wasm', 'xiangqi.data', 'xiangqi.js', 'xiangqi.worker.js']) {
  const bytes = fs.readFileSync(path.join(web, f));
  const gz = zlib.gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  packed += gz;
  parts.push(`${f} ${kb(bytes.length)} / ${kb(gz)}`);
}
row('download (.wasm + .data + .js + .worker.js), raw / gzip', `${kb(raw)} / ${kb(packed)} (${parts.join(', ')})`);

const browser = await launch();
try {
  // Navigation to the login's first frame, a fresh player each time.
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const page = await openPage(browser, 390, 844);
    await page.goto(baseUrl, {waitUntil: 'load'});
    firsts.push(await until('the first frame', () => page.evaluate(() => Module.xqFirstFrameMs), 60000));
    await page.context.close();
  }
  row('navigation to the login\'s first frame (median of 3, ms)', `${median(firsts).toFixed(0)} (${firsts.map((x) => x.toFixed(0)).join(', ')})`);

  // An idle menu: frames run and drawn in 5 s, and the page's main-thread CPU.
  const page = await openPage(browser, 390, 844);
  await page.goto(baseUrl, {waitUntil: 'load'});
  await started(page);
  await tap(page, 'AccountBtn');
  await waitFor(page, 'AIBtn', 30000);
  await sleep(3000);
  const sample = async () => ({
    run: await page.evaluate(() => Module._xq_frames_run()),
    drawn: await page.evaluate(() => Module._xq_frames_drawn()),
    cpu: (await page.metrics()).TaskDuration,
  });
  const a = await sample();
  await sleep(5000);
  const b = await sample();
  row('idle menu, 5 s: frames drawn / game frames run', `${b.drawn - a.drawn} / ${b.run - a.run}`);
  row('idle menu, 5 s: main-thread CPU', `${((b.cpu - a.cpu) / 5 * 100).toFixed(1)} % of a core`);
  await page.context.close();

  // The engine in the browser against the native program, the same protocol lines.
  const bench = await openPage(browser, 390, 844);
  await bench.goto(new URL('bench/engine.html', baseUrl).href, {waitUntil: 'load'});
  await until('the engine bench', () => bench.evaluate(() => document.getElementById('state').textContent === 'ready'));
  const inBrowser = (commands) => bench.evaluate((c) => {
    const n = Module.lengthBytesUTF8(c) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(c, p, n);
    const r = Module._xq_bench(p);
    const out = JSON.parse(Module.UTF8ToString(r));
    Module._free(p);
    Module._free(r);
    return out;
  }, commands);
  const native = (commands) => {
    const t0 = performance.now();
    const r = spawnSync(engine, [], {input: commands + '\n', encoding: 'utf8'});
    return {ms: performance.now() - t0, output: r.stdout};
  };
  const positions = fs.readFileSync(path.join(root, 'engine/bench_positions.h'), 'utf8')
                        .match(/"[^"]+ [wb]"/g).map((s) => s.slice(1, -1));
  const jobs = [
    ['perft(5) from the start', 'position startpos\ngo perft 5', /Nodes searched: \d+/],
    [`search to depth 8 on ${positions.length} middle games`,
     positions.map((f) => `position fen ${f}\ngo depth 8`).join('\n'), /bestmove \S+/g],
  ];
  // The nodes a job visited: perft's count, or the searches' nodes at their last depth.
  const nodes = (output) => {
    const perft = output.match(/Nodes searched: (\d+)/);
    if (perft) return Number(perft[1]);
    return [...output.matchAll(/info depth 8 .*?nodes (\d+)/g)].reduce((t, m) => t + Number(m[1]), 0);
  };
  for (const [what, commands, answer] of jobs) {
    const w = [], n = [];
    let same = true, wn = 0, nn = 0;
    for (let i = 0; i < 3; ++i) {
      const x = await inBrowser(commands), y = native(commands);
      w.push(x.ms);
      n.push(y.ms);
      wn = nodes(x.output);
      nn = nodes(y.output);
      same = same && String(x.output.match(answer)) === String(y.output.match(answer));
    }
    const wm = median(w), nm = median(n);
    // The searches may walk other trees (their hash keys come from each C++ library's own random
    // numbers), so speed is compared per node too.
    const rate = (count, ms) => (count / ms / 1000).toFixed(2);
    row(`engine, ${what}: browser / native (median of 3)`,
        `${wm.toFixed(0)} ms / ${nm.toFixed(0)} ms, ${(wm / nm).toFixed(2)}×; ` +
        `${rate(wn, wm)} / ${rate(nn, nm)} M nodes/s, ${((nn / nm) / (wn / wm)).toFixed(2)}× slower per node` +
        (same ? ', same answers' : ', other moves chosen'));
  }
} finally {
  await browser.close();
}
const table = ['| measure | figure |', '| --- | --- |', ...rows.map(([a, b]) => `| ${a} | ${b} |`)].join('\n');
fs.writeFileSync(path.join(web, 'bench-web.md'), table + '\n');
console.log('\n' + table);
