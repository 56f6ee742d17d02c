// Measures the page in headless chromium (not a test): frames per second while a run plays at
// 1280x720 and at a phone's size, upright and turned, and takes screenshots of each.
//   node tests/web/measure.mjs [page folder] [screenshot folder]
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, ok, openGame, servePage, waitForAnswer } from "./support.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const pageFolder = process.argv[2] || join(root, "build-web/page");
const shots = process.argv[3];
const SIZES = [
  { name: "desktop-1280x720", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: "phone-portrait-390x844@3", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "phone-landscape-844x390@3", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

const server = await servePage(pageFolder);
const browser = await launchChromium();
try {
  for (const size of SIZES) {
    const context = await browser.newContext(size);
    const page = await context.newPage();
    await openGame(page, server.url);
    if (shots) await page.screenshot({ path: join(shots, `web-${size.name}-start.png`) });
    // A run with lives enough not to end while it is measured.
    await ok(page, { cmd: "start", endless: true, world: null });
    await waitForAnswer(page, { cmd: "game" }, (game) => game.run && game.run.inputEnabled);
    const rates = [];
    for (let sample = 0; sample < 5; ++sample) {
      const before = await ok(page, { cmd: "state" });
      const started = Date.now();
      await page.waitForTimeout(2000);
      const after = await ok(page, { cmd: "state" });
      rates.push(((after.frame - before.frame) * 1000) / (Date.now() - started));
      const game = await ok(page, { cmd: "game" });
      if (game.run && game.run.reviveScreen) await ok(page, { cmd: "start", endless: true, world: null });
    }
    rates.sort((a, b) => a - b);
    console.log(`${size.name}: median ${rates[2].toFixed(1)} frames per second (samples ${rates.map((r) => r.toFixed(1)).join(", ")})`);
    if (shots) await page.screenshot({ path: join(shots, `web-${size.name}-run.png`) });
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
