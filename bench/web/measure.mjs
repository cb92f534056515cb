// The browser build beside the native game, in one run (scripts/web.sh --bench):
//   node bench/web/measure.mjs SITE_DIR NATIVE_ZEMLO
// Page: bytes of a first visit (each file as fetched, and gzip -9 as a static host would serve
// it), navigation to the menu's first frame, frame work and frame rate while a finger drags a car,
// the wasm heap after level 1 is won. Native: the same moments headless (wall time, peak memory).
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  centre, dump, launch, openLevelOne, phone, redCar, startSite, touch, ui, waitFor, MENU_START, WIN_YES,
} from '../../tests/web/page.mjs';

const [siteDir, native] = process.argv.slice(2);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

const site = await startSite();
const browser = await launch();
const out = {};

// A first visit: every file the page asks for before the menu is up.
{
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const files = new Set();
  page.on('request', (r) => { if (r.url().startsWith(site.url)) files.add(new URL(r.url()).pathname.replace(/\/$/, '/index.html')); });
  await page.goto(site.url);
  await waitFor(page, 'the menu', (s) => ui(s, MENU_START));
  let raw = 0, gz = 0;
  for (const f of files) {
    const body = readFileSync(join(siteDir, f));
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
  }
  out.files = [...files].sort();
  out.firstVisitRaw = raw;
  out.firstVisitGzip = gz;
  await ctx.close();
}

// Navigation to the menu's first frame, five fresh visits.
{
  const times = [];
  for (let i = 0; i < 5; i++) {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => {
      if (typeof Module === 'undefined' || !Module.calledRun) return false;
      if (!Module.ccall('zemlo_web_dump_state', 'number', ['string'], ['/tmp/m.json'])) return false;
      return new TextDecoder().decode(FS.readFile('/tmp/m.json')).includes('zemlo_mainwindow/btn_start');
    }, null, { polling: 16, timeout: 30000 });
    times.push(await page.evaluate(() => performance.now()));
    await ctx.close();
  }
  out.menuMs = median(times);
}

// Dragging the red car back and forth for two seconds, then the win and the heap.
{
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const finger = await touch(page);
  await page.goto(site.url);
  let s = await openLevelOne(page, finger);
  const { x, y, cell } = redCar(s);
  await page.evaluate(() => {
    window.zemloWork = [];
    window.zemloFrames = [];
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => { const t = performance.now(); window.zemloWork.push(t - t0); window.zemloFrames.push(t); };
  });
  const cdp = await ctx.newCDPSession(page);
  const pt = (px) => [{ x: px, y, id: 0 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: pt(x) });
  const start = Date.now();
  for (let i = 0; Date.now() - start < 2000; i++) {
    const t = (Math.sin(i / 10) + 1) / 2;  // within half a cell: it snaps back, no move is made
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: pt(x + t * 0.4 * cell) });
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const { work, frames } = await page.evaluate(() => ({ work: window.zemloWork, frames: window.zemloFrames }));
  const gaps = frames.slice(1).map((t, i) => t - frames[i]);
  out.dragWorkMedianMs = median(work);
  out.dragWorkP95Ms = pct(work, 0.95);
  out.dragFps = 1000 / median(gaps);
  out.dragFrames = frames.length;
  await page.evaluate(() => { Module.preMainLoop = Module.postMainLoop = undefined; });
  await page.waitForTimeout(500);
  s = await dump(page);
  const car = redCar(s);
  await finger.drag(car.x, car.y, x + 2 * cell, y);
  await waitFor(page, 'the win', (st) => st.game.puzzleScreen.phase === 'dialog' && st);
  await page.waitForTimeout(1000);
  s = await dump(page);
  await finger.tap(...centre(ui(s, WIN_YES).rect));
  await waitFor(page, 'level 1 passed', (st) => st.game.passedLevels === 1);
  out.heapAfterWin = await page.evaluate(() => Module.HEAP8.length);
  await ctx.close();
}
await browser.close();
site.server.close();

// The native game, the same moments headless at the same size.
{
  const dir = mkdtempSync(join(tmpdir(), 'zemlo-bench-'));
  const run = (args) => {
    const t = process.hrtime.bigint();
    const r = spawnSync('/usr/bin/time', ['-f', '%M', native, '--headless', '--size', '540x960', '--lang', 'en',
      '--data-dir', mkdtempSync(join(dir, 'd')), ...args], { encoding: 'utf8' });
    return { ms: Number(process.hrtime.bigint() - t) / 1e6, kb: Number(r.stderr.trim().split('\n').pop()) };
  };
  const starts = [];
  for (let i = 0; i < 5; i++) starts.push(run(['--frames', '1']).ms);
  out.nativeMenuMs = median(starts);
  // Two seconds of a finger on the red car (120 frames), against the same script without the drag.
  const script = (withDrag) => {
    const f = join(dir, withDrag ? 'drag.txt' : 'still.txt');
    const lines = ['wait 1', 'tap 270 727', 'wait 1', 'tap 79 202', 'wait 2'];
    if (withDrag) {
      lines.push('down 223 374');
      for (let i = 0; i < 120; i++) lines.push(`move ${Math.round(223 + 19 * (Math.sin(i / 10) + 1))} 374`, 'wait 0.0167');
      lines.push('up 223 374');
    } else {
      lines.push('wait 2');
    }
    execFileSync('bash', ['-c', `printf '%s\\n' "$@" > ${f}`, '_', ...lines]);
    return f;
  };
  const still = script(false), drag = script(true);
  const a = [], b = [];
  for (let i = 0; i < 3; i++) { a.push(run(['--script', still]).ms); b.push(run(['--script', drag]).ms); }
  // Both scripts play 360 frames; 120 of the second's have the finger moving.
  const stillFrame = (median(a) - out.nativeMenuMs) / 360;
  out.nativeDragFrameMs = stillFrame + Math.max(0, median(b) - median(a)) / 120;
  const won = run(['--script', join(process.cwd(), 'docs', 'first-level.txt')]);
  out.nativePeakAfterWin = won.kb * 1024;
  out.nativeBinary = statSync(native).size;
}

console.log(JSON.stringify(out, null, 2));
console.log('\n| Measure | Goal | Browser (Chromium headless, 540x960) | Native (headless, 540x960) |');
console.log('|---|---|---|---|');
console.log(`| Bytes of a first visit, gzip -9 (as fetched) | < 5 MB | ${mb(out.firstVisitGzip)} (${mb(out.firstVisitRaw)}) | — |`);
console.log(`| Navigation (native: process start) to the menu's first frame | < 2 s | ${out.menuMs.toFixed(0)} ms | ${out.nativeMenuMs.toFixed(0)} ms |`);
console.log(`| Frame while a finger drags a car | 60 fps | ${out.dragFps.toFixed(1)} fps; work ${out.dragWorkMedianMs.toFixed(2)} ms median, ${out.dragWorkP95Ms.toFixed(2)} ms p95 | ${out.nativeDragFrameMs.toFixed(2)} ms a frame |`);
console.log(`| Memory after level 1 is won | heap < 128 MB | wasm heap ${mb(out.heapAfterWin)} | peak resident ${mb(out.nativePeakAfterWin)} |`);
