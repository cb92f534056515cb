// What the browser tests share: the site served on 127.0.0.1, Debian's Chromium driven through
// playwright-core, the game's state dump read from the page, and touches sent as a phone sends them.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, '..', '..');
export const site = process.env.ZEMLO_WEB_SITE || join(root, 'build-web', 'site');

export async function startSite() {
  if (!existsSync(join(site, 'index.html'))) throw new Error(`no site in ${site}: run scripts/web.sh first`);
  const server = await serve(site, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // WebGL on the CPU: the test machine has no GPU.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}

// A phone: touch, a viewport of width x height CSS pixels at a pixel ratio, a language.
export async function phone(browser, { width = 540, height = 960, ratio = 1, locale = 'en-US' } = {}) {
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true, locale });
}

export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.stack || e)));
  page.on('console', (m) => { if (m.type() === 'error' && /Aborted|RuntimeError|exception/i.test(m.text())) errors.push(m.text()); });
  return errors;
}

// The game's state dump: "ui" (every visible text and button, rects in canvas pixels from the
// top-left) and "game" (screen, level, cars, progress). Null until the game runs.
export async function dump(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module.ccall) return null;
    if (!Module.ccall('zemlo_web_dump_state', 'number', ['string'], ['/tmp/zemlo-state.json'])) return null;
    return JSON.parse(new TextDecoder().decode(FS.readFile('/tmp/zemlo-state.json')));
  });
}

export async function waitFor(page, what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page).catch(() => null);
    if (last) {
      const found = test(last);
      if (found) return found;
    }
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last && last.game).slice(0, 400)}`);
}

export const ui = (state, path) => state.ui.find((u) => u.path === path);
export const centre = (rect) => [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2];

// Touches through the browser's own input (CDP), at canvas pixels scaled to CSS pixels.
export async function touch(page, ratio = 1) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x: x / ratio, y: y / ratio, id })),
  });
  const frame = () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
  return {
    async tap(x, y) {
      await send('touchStart', [[x, y]]);
      await frame();
      await send('touchEnd', []);
      await frame();
    },
    // One finger from (x1, y1) to (x2, y2) over steps frames.
    async drag(x1, y1, x2, y2, steps = 20) {
      await send('touchStart', [[x1, y1]]);
      await frame();
      for (let i = 1; i <= steps; i++) {
        await send('touchMove', [[x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps]]);
        await frame();
      }
      await send('touchEnd', []);
      await frame();
    },
    // Two fingers: the first drags, the second lands and moves elsewhere meanwhile.
    async dragWithSecondFinger(x1, y1, x2, y2, sx, sy, steps = 20) {
      await send('touchStart', [[x1, y1]]);
      await frame();
      await send('touchStart', [[x1, y1], [sx, sy]]);
      for (let i = 1; i <= steps; i++) {
        const t = i / steps;
        await send('touchMove', [[x1 + (x2 - x1) * t, y1 + (y2 - y1) * t], [sx + 40 * t, sy - 40 * t]]);
        await frame();
      }
      await send('touchEnd', [[x2, y2]]);
      await frame();
      await send('touchEnd', []);
      await frame();
    },
  };
}

export const MENU_START = 'UIEngine/windows/zemlo_mainwindow/btn_start';
export const LEVEL_ONE = 'UIEngine/windows/zemlo_cpwindow/sv/gird/item';
export const WIN_YES = 'UIEngine/message/messageBox/panel/btn1';

export async function openMenu(page, url) {
  await page.goto(url);
  return waitFor(page, 'the menu', (s) => ui(s, MENU_START) && s);
}

// From the menu to level 1 on screen, by touch; the state with its cars.
export async function openLevelOne(page, finger) {
  let s = await waitFor(page, 'the menu', (st) => ui(st, MENU_START) && st);
  await finger.tap(...centre(ui(s, MENU_START).rect));
  s = await waitFor(page, 'the level select', (st) => ui(st, LEVEL_ONE) && st);
  // The list slides in; tap once it has settled.
  await page.waitForTimeout(600);
  s = await dump(page);
  await finger.tap(...centre(ui(s, LEVEL_ONE).rect));
  await waitFor(page, 'level 1 on screen', (st) => st.game.puzzleScreen && st.game.cars && st.game.cars.length > 0 && st);
  // The board comes in with a short animation; the cars take fingers once it is in place.
  await page.waitForTimeout(2000);
  return dump(page);
}

// The red car of level 1, its screen centre, and the cell size.
export function redCar(state) {
  const car = state.game.cars.find((c) => c.index === 0);
  return { car, x: car.screenX, y: car.screenY, cell: state.game.board.cell };
}
