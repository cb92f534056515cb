// Pictures of the page for docs/screenshots/web/ (scripts/web.sh --screenshots): a phone and a
// desktop window, each in two languages, the menu and a level in play.
//   node tests/web/screenshots.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openLevelOne, openMenu, phone, startSite, touch } from './page.mjs';

const outDir = process.argv[2];
mkdirSync(outDir, { recursive: true });
const site = await startSite();
const browser = await launch();
const shapes = [
  ['phone', { width: 412, height: 915, ratio: 1 }, ['en-US', 'zh-CN']],
  ['desktop', { width: 1280, height: 720, ratio: 1 }, ['zh-TW', 'en-US']],
];
for (const [name, shape, locales] of shapes) {
  for (const locale of locales) {
    const ctx = await phone(browser, { ...shape, locale });
    const page = await ctx.newPage();
    const finger = await touch(page, shape.ratio);
    const tag = `${name}-${locale.startsWith('en') ? 'en' : locale}`;
    await openMenu(page, site.url);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(outDir, `${tag}-menu.png`) });
    await openLevelOne(page, finger);
    await page.screenshot({ path: join(outDir, `${tag}-level.png`) });
    await ctx.close();
  }
}
await browser.close();
site.server.close();
console.log(`web: screenshots in ${outDir}`);
