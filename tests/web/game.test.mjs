// The browser build as a player meets it: served from a plain static server, played in Debian's
// Chromium by touch at phone sizes. Run by scripts/web.sh --test (and so by .ci/run).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  centre, dump, launch, openLevelOne, openMenu, phone, redCar, root, startSite, touch, ui, waitFor, watchErrors,
  MENU_START, site as siteDir,
} from './page.mjs';
import { serve } from './serve.mjs';

let browser, site;
before(async () => {
  site = await startSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

test('a phone plays level 1 from the menu to the win by a touch drag, and a reload keeps the win', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const errors = watchErrors(page);
  const finger = await touch(page);

  const menu = await openMenu(page, site.url);
  assert.equal(menu.game.passedLevels, 0, 'a first visit starts with nothing passed');
  let s = await openLevelOne(page, finger);
  const { car, x, y, cell } = redCar(s);
  assert.equal(s.game.moves, 0);

  const savesBefore = await page.evaluate(() => Module.zemloSaves);
  // A second finger landing during the drag changes nothing: the first one drives the car.
  await finger.dragWithSecondFinger(x, y, x + 2 * cell, y, 270, 850);
  s = await waitFor(page, 'the win', (st) => st.game.puzzleScreen.phase === 'dialog' && st);
  const moved = s.game.cars.find((c) => c.index === 0);
  assert.equal(moved.x, car.x + 2, 'the red car went two cells towards the exit');
  assert.equal(s.game.moves, 1);

  assert.equal(s.game.passedLevels, 1, 'the win is stored at the win, before the dialog is answered');
  // The store's write reaches IndexedDB by itself, with no timer and nothing left to flush; the
  // tab then goes at once, the dialog still up.
  await page.waitForFunction((n) => Module.zemloSaves > n, savesBefore);

  await page.reload();
  s = await waitFor(page, 'the menu after a reload', (st) => ui(st, MENU_START) && st);
  assert.equal(s.game.passedLevels, 1, 'the win is still there after a reload');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('on a 3x phone the canvas draws every device pixel and a short drag snaps the car to the next cell', async () => {
  const ctx = await phone(browser, { width: 412, height: 915, ratio: 3 });
  const page = await ctx.newPage();
  const finger = await touch(page, 3);
  await openMenu(page, site.url);
  // Sharp on a 3x phone: the canvas draws every device pixel.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [412 * 3, 915 * 3]);
  const s = await openLevelOne(page, finger);
  const { x, y, cell } = redCar(s);
  // Half a cell and a bit: the car follows and snaps to the next cell.
  await finger.drag(x, y, x + 0.6 * cell, y);
  const after = await waitFor(page, 'the car to settle', (st) => st.game.moves === 1 && st);
  assert.equal(after.game.cars.find((c) => c.index === 0).x, s.game.cars.find((c) => c.index === 0).x + 1);
  // The drag moved the car, not the page: no scroll, no zoom.
  assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
  await ctx.close();
});

test('the editor proves a board built by touch in the page, where there are no threads', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const errors = watchErrors(page);
  const finger = await touch(page);
  const EDITOR = 'UIEngine/windows/zemlo_editorwindow/content/';
  let s = await openMenu(page, site.url);
  await finger.tap(...centre(ui(s, 'UIEngine/windows/zemlo_mainwindow/btn_editor').rect));
  await waitFor(page, 'the editor', (st) => st.game.window === 'Zemlo_EditorWindow' && st);
  // The screen slides in and takes touches once it stands: its tray no longer moves.
  let last = '';
  s = await waitFor(page, 'the editor in place', (st) => {
    const slot = ui(st, EDITOR + 'tray/slot0');
    const at = slot && JSON.stringify(slot.rect);
    const still = at && at === last;
    last = at;
    return still && st;
  });
  // A board cell's centre from the board's rect: a 12-unit frame of its 540 around 6 cells.
  const board = ui(s, EDITOR + 'board').rect;
  const cell = (x, y) => {
    const inner = board[2] * 516 / 540, side = inner / 6, left = board[0] + (board[2] - inner) / 2;
    const top = board[1] + (board[3] - inner) / 2;
    return [left + side * (x + 0.5), top + side * (y + 0.5)];
  };
  await finger.drag(...centre(ui(s, EDITOR + 'tray/slot0').rect), ...cell(0, 2));
  s = await waitFor(page, 'the red car proven', (st) => st.game.editor.proven && st);
  assert.equal(s.game.editor.par, 1);
  await finger.drag(...centre(ui(s, EDITOR + 'tray/slot4').rect), ...cell(3, 0));
  s = await waitFor(page, 'the truck in its way proven', (st) => st.game.editor.proven && st.game.editor.cars === 2 && st);
  assert.equal(s.game.editor.board, '...B../...B../AA.B../....../....../......');
  assert.equal(s.game.editor.par, 2);
  assert.equal(s.game.editor.myLevels.length, 1, 'the proven board is kept');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a link index.html#level=CODE opens that level in play, and a bad code says why over the menu', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const errors = watchErrors(page);
  await page.goto(site.url + 'index.html#level=a4m5djx4mrt');
  const s = await waitFor(page, 'the linked level in play',
    (st) => st.game.window === 'Zemlo_GameWindow' && st.game.puzzleScreen.phase === 'playing' && st);
  assert.equal(s.game.level, -1, 'not a catalogue level');
  assert.equal(s.game.par, 3);
  assert.equal(s.game.editor.board, '..B.../..B.C./AAB.C./...DD./....../......');
  assert.deepEqual(errors, []);
  await page.close();
  // A link with one character changed: the check catches it, and the menu shows why.
  const second = await ctx.newPage();
  const errors2 = watchErrors(second);
  await second.goto(site.url + 'index.html#level=A4M5DJX4MR2');
  const bad = await waitFor(second, 'the reason over the menu',
    (st) => st.ui.some((u) => u.path.includes('messageTip') && u.text === 'The check does not match: look at each character') && st);
  assert.equal(bad.game.window, 'Zemlo_MainWindow');
  assert.deepEqual(errors2, []);
  await ctx.close();
});

test('the page speaks the browser language', async () => {
  for (const [locale, start] of [['zh-CN', '开始游戏'], ['zh-TW', '開始遊戲'], ['en-GB', 'Start']]) {
    const ctx = await phone(browser, { locale });
    const page = await ctx.newPage();
    const s = await openMenu(page, site.url);
    const label = ui(s, `${MENU_START}/label`);
    assert.equal(label.text, start, locale);
    assert.equal(label.missingGlyph, false, locale);
    await ctx.close();
  }
});

test('the canvas follows a rotation, and the back key closes the level select', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const finger = await touch(page);
  let s = await openMenu(page, site.url);
  await page.setViewportSize({ width: 960, height: 540 });
  s = await waitFor(page, 'the landscape layout', (st) => st.game && (() => {
    const b = ui(st, MENU_START);
    return b && b.rect[0] + b.rect[2] / 2 > 300 && st;
  })());
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [960, 540]);
  await page.setViewportSize({ width: 540, height: 960 });
  s = await waitFor(page, 'the portrait layout again', (st) => ui(st, MENU_START) && Math.abs(centre(ui(st, MENU_START).rect)[0] - 270) < 2 && st);
  await finger.tap(...centre(ui(s, MENU_START).rect));
  await waitFor(page, 'the level select', (st) => st.ui.some((u) => u.path.startsWith('UIEngine/windows/zemlo_cpwindow/')));
  // The browser's back (a phone's back gesture) is the game's back key.
  await page.goBack();
  s = await waitFor(page, 'the level select to close', (st) => !st.ui.some((u) => u.path.startsWith('UIEngine/windows/zemlo_cpwindow/')) && st);
  assert.ok(page.url().startsWith(site.url), 'the page stays');
  // And so is Escape on a keyboard.
  await page.waitForTimeout(500);
  await finger.tap(...centre(ui(s, MENU_START).rect));
  await waitFor(page, 'the level select again', (st) => st.ui.some((u) => u.path.startsWith('UIEngine/windows/zemlo_cpwindow/')));
  await page.keyboard.press('Escape');
  await waitFor(page, 'Escape to close it', (st) => !st.ui.some((u) => u.path.startsWith('UIEngine/windows/zemlo_cpwindow/')));
  await ctx.close();
});

test('sound starts with the first touch, as a browser allows', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const finger = await touch(page);
  await openMenu(page, site.url);
  // A phone's browser keeps a page silent until its first gesture (headless Chromium does not, so
  // the context is put in that state here); the first touch must bring the sound.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
  await finger.tap(270, 400);  // the road: nothing in particular
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await ctx.close();
});

test('a second tab of the site is told its progress cannot be saved', async () => {
  const ctx = await phone(browser);
  const first = await ctx.newPage();
  await openMenu(first, site.url);
  const second = await ctx.newPage();
  const s = await openMenu(second, site.url);
  const toast = await waitFor(second, 'the cannot-be-saved toast',
    (st) => st.ui.find((u) => u.kind === 'text' && u.text === "Progress can't be saved this session"));
  assert.ok(toast && s);
  const mine = await dump(first);
  assert.ok(!mine.ui.some((u) => u.text === "Progress can't be saved this session"), 'the first tab saves as usual');
  await ctx.close();
});

test('after the first visit the game opens offline', async () => {
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  await openMenu(page, site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || (location.reload(), false), null,
    { timeout: 20000 }).catch(() => {});
  await ctx.setOffline(true);
  await page.reload();
  const s = await waitFor(page, 'the menu offline', (st) => ui(st, MENU_START) && st);
  assert.ok(s);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
  await ctx.close();
});

const siteMark = (page) => page.evaluate(() => document.querySelector('meta[name=zemlo-site]')?.content || 'first');

test('a new version of the site replaces the kept one on the next visit', async () => {
  // A copy of the site that can be changed as a deploy would.
  const dir = mkdtempSync(join(tmpdir(), 'zemlo-site-'));
  cpSync(siteDir, dir, { recursive: true });
  const copy = await serve(dir, 0);
  const url = `http://127.0.0.1:${copy.address().port}/`;
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  await openMenu(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const first = await page.evaluate(() => caches.keys());
  assert.equal(first.length, 1);
  assert.equal(await siteMark(page), 'first');

  // The deploy: a changed page, and the worker that names the new version.
  const sw = readFileSync(join(dir, 'sw.js'), 'utf8');
  writeFileSync(join(dir, 'sw.js'), sw.replace(first[0], 'zemlo-next'));
  writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
    .replace('<title>Zemlo</title>', '<title>Zemlo</title><meta name="zemlo-site" content="next">'));
  // The next visit plays the new site, and its worker takes over and drops the old files.
  await page.reload();
  await waitFor(page, 'the menu of the new version', (st) => ui(st, MENU_START));
  assert.equal(await siteMark(page), 'next');
  await page.waitForFunction(async (old) => !(await caches.keys()).includes(old), first[0], { timeout: 20000 });
  // Offline now, the new version is the kept one.
  await ctx.setOffline(true);
  await page.reload();
  await waitFor(page, 'the menu offline', (st) => ui(st, MENU_START));
  assert.equal(await siteMark(page), 'next');
  await ctx.close();
  copy.close();
});

// The studio's more-games server as a static host serves it, with or without leave for other
// sites to read it (CORS). Counts the requests.
async function promoServer(cors) {
  const dir = join(root, 'tools', 'promo', 'example');
  const seen = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    seen.push(path);
    const headers = cors ? { 'Access-Control-Allow-Origin': '*', 'Access-Control-Expose-Headers': 'ETag, Last-Modified' } : {};
    try {
      const body = readFileSync(join(dir, path));
      res.writeHead(200, { ...headers, 'Content-Type': 'application/octet-stream', ETag: `"${body.length}"` });
      res.end(body);
    } catch {
      res.writeHead(404, headers);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, seen, url: `http://127.0.0.1:${server.address().port}/` };
}

// A copy of the site whose page starts the game with a more-games server, as a studio's build
// names one.
async function siteWithPromo(promoUrl) {
  const dir = mkdtempSync(join(tmpdir(), 'zemlo-site-'));
  cpSync(siteDir, dir, { recursive: true });
  writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
    .replace('var Module = {', `var Module = { arguments: ['--promo-server', '${promoUrl}'],`));
  const server = await serve(dir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

async function openMoreGames(page, finger) {
  let s = await waitFor(page, 'the menu', (st) => ui(st, MENU_START) && st);
  await finger.tap(...centre(ui(s, 'UIEngine/windows/zemlo_mainwindow/menu/set').rect));
  s = await waitFor(page, 'the settings', (st) => st.ui.some((u) => u.text === 'More Games') && st);
  await page.waitForTimeout(500);
  s = await dump(page);
  await finger.tap(...centre(s.ui.find((u) => u.text === 'More Games').rect));
}

test('the more-games list comes through the browser from a server that allows it', async () => {
  const promo = await promoServer(true);
  const copy = await siteWithPromo(promo.url);
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const finger = await touch(page);
  await page.goto(copy.url);
  await openMoreGames(page, finger);
  const s = await waitFor(page, 'three entries and their icons', (st) => st.game.promotion.mainPage === 3 &&
    ['InterpolateIcon/11.jpg', 'InterpolateIcon/12.jpg', 'InterpolateIcon/13.jpg'].every((i) => promo.seen.includes(i)) && st);
  assert.equal(s.game.promotion.loaded, true);
  assert.ok(promo.seen.includes('table/Android/Google/InterpolateNew.txt'), promo.seen.join());
  assert.ok(!promo.seen.includes('InterpolateIcon/6.jpg'), 'the game does not list itself');
  await ctx.close();
  copy.server.close();
  promo.server.close();
});

test('a more-games server that does not allow the site leaves the list empty, and the game plays on', async () => {
  const promo = await promoServer(false);
  const copy = await siteWithPromo(promo.url);
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const errors = watchErrors(page);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const finger = await touch(page);
  await page.goto(copy.url);
  await openMoreGames(page, finger);
  await waitFor(page, 'the catalogue to be tried', () => promo.seen.includes('table/Android/Google/InterpolateNew.txt'));
  await page.waitForTimeout(1500);
  const s = await dump(page);
  assert.equal(s.game.promotion.mainPage, 0);
  assert.ok(lines.some((l) => l.includes('CORS')), lines.join('\n'));
  assert.deepEqual(errors, []);
  await ctx.close();
  copy.server.close();
  promo.server.close();
});

// The same screen drawn by the page and by the native game headless: a layout or renderer that
// drifts between the two fails here. Font edges may differ by anti-aliasing, nothing more.
test('the page at 540x960 shows what the native game shows', async () => {
  const zemlo = process.env.ZEMLO_NATIVE || join(root, 'build', 'zemlo');
  const dir = mkdtempSync(join(tmpdir(), 'zemlo-web-'));
  const script = join(dir, 'select.txt');
  // The level select, with the menu's tap on Start; then time for the list to settle.
  const native = join(dir, 'native.png');
  execFileSync('bash', ['-c', `printf 'wait 1\\ntap 270 727\\nwait 3\\n' > ${script}`]);
  execFileSync(zemlo, ['--headless', '--size', '540x960', '--lang', 'en', '--script', script, '--screenshot', native,
    '--data-dir', join(dir, 'data')], { stdio: 'ignore' });

  const ctx = await phone(browser);
  const page = await ctx.newPage();
  const finger = await touch(page);
  const s = await openMenu(page, site.url);
  await finger.tap(...centre(ui(s, MENU_START).rect));
  await waitFor(page, 'the level select', (st) => st.ui.some((u) => u.path.startsWith('UIEngine/windows/zemlo_cpwindow/')));
  await page.waitForTimeout(3000);
  const shot = await page.screenshot();
  const diff = await page.evaluate(async ([a, b]) => {
    const load = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let far = 0, sum = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(x.data[i + k] - y.data[i + k]));
      sum += d;
      if (d > 64) far++;
    }
    const n = x.data.length / 4;
    return { far: far / n, mean: sum / n };
  }, [shot.toString('base64'), readFileSync(native).toString('base64')]);
  assert.equal(diff.size, undefined, `sizes differ: ${diff.size}`);
  // Measured: about 0.3 % of pixels past the threshold, all on glyph and sprite edges.
  assert.ok(diff.far < 0.02, `${(diff.far * 100).toFixed(2)} % of the pixels differ (mean ${diff.mean.toFixed(2)})`);
  assert.ok(diff.mean < 4, `mean difference ${diff.mean.toFixed(2)}`);
  await ctx.close();
});
