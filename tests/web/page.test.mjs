// The browser build, tested as a player and a script would use it: the WebAssembly game against
// the native one, and the page in Debian's headless chromium at a phone's size.
//   node --test tests/web/   (tools/web test sets the three paths below)
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  differingShare, launchChromium, launchChromiumWithProfile, ok, openGame, PHONE, readPng, runWithInput,
  send, servePage, waitForAnswer, waitForGame,
} from "./support.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const root = resolve(here, "../..");
const pageFolder = process.env.SWERVE_WEB_PAGE || join(root, "build-web/page");
const nativeGame = process.env.SWERVE_NATIVE || join(root, "build/swerve");
const webGame = process.env.SWERVE_WASM_GAME || join(root, "build-web/swerve-node");

// A hung browser fails its test instead of holding up the run.
const TEST_TIMEOUT_MS = 180000;

function temporaryFolder(name) {
  return mkdtempSync(join(tmpdir(), `swerve-web-${name}-`));
}

// Steers one lane by act(step) and sees the car there: towards `towards` (-1 left, 1 right)
// unless the car is at that edge. A run that ends on the way (the car hit a row) is started
// afresh and the step tried again. Resolves to the step taken.
async function steer(page, act, towards) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    const ready = await waitForAnswer(page, { cmd: "game" },
      (game) => game.run && game.run.inputEnabled && !game.run.paused && !game.run.reviveScreen);
    const lane = ready.run.lane;
    const step = (towards < 0 && lane > 0) || (towards > 0 && lane === ready.run.lanes - 1) ? -1 : 1;
    await act(step);
    const seen = await waitForAnswer(page, { cmd: "game" }, (game) => game.run.lane === lane + step || game.run.reviveScreen);
    if (seen.run.lane === lane + step) return step;
    await ok(page, { cmd: "start", endless: true, world: null });
  }
  throw new Error("every run ended before the car could change lane");
}

// Taps "Play" where it is drawn (driver rectangles are in device pixels from the top left) and
// waits for the run.
async function tapPlay(page) {
  const texts = (await ok(page, { cmd: "texts" })).texts;
  const play = texts.find((entry) => entry.text === "Play");
  assert.ok(play, "the start screen shows Play: " + JSON.stringify(texts));
  const found = await ok(page, { cmd: "find", name: play.path.split("/").pop() });
  const [x, y, width, height] = found.objects.find((object) => object.path === play.path).screenRect;
  await page.touchscreen.tap((x + width / 2) / PHONE.deviceScaleFactor, (y + height / 2) / PHONE.deviceScaleFactor);
  await waitForAnswer(page, { cmd: "state" }, (state) => state.scene === 1);
}

// A tap on the left or the right half of the road, at the phone's size.
function tapSide(page) {
  const { width, height } = PHONE.viewport;
  return (step) => page.touchscreen.tap(step < 0 ? width * 0.2 : width * 0.8, height * 0.6);
}

describe("the WebAssembly game under node", () => {
  test("answers a seeded driver script byte for byte like the native game", { timeout: TEST_TIMEOUT_MS }, async () => {
    const script = readFileSync(join(here, "driver-script.jsonl"), "utf8");
    const answers = [];
    for (const game of [nativeGame, webGame]) {
      const data = temporaryFolder("answers");
      try {
        const run = await runWithInput(game, ["--headless", "--data-dir", data, "--seed", "7"], script);
        assert.equal(run.code, 0, run.stderr);
        answers.push(run.stdout);
      } finally {
        rmSync(data, { recursive: true, force: true });
      }
    }
    const lines = answers[0].trim().split("\n");
    assert.equal(lines.length, script.trim().split("\n").length, "one answer for each request");
    assert.ok(lines.some((line) => line.includes('"reviveScreen"')), "the script reaches a run");
    assert.equal(answers[1], answers[0]);
  });
});

describe("the page in chromium", () => {
  let server;
  let browser;
  before(async () => {
    server = await servePage(pageFolder);
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test("at a phone's size: taps on Play and the road, turning, a mouse click, hiding", { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    // Every text the cover shows while the page loads.
    await page.addInitScript(() => {
      window.coverTexts = [];
      document.addEventListener("DOMContentLoaded", () => {
        const message = document.getElementById("message");
        new MutationObserver(() => window.coverTexts.push(message.textContent)).observe(message, { childList: true, characterData: true, subtree: true });
      });
    });
    const errors = await openGame(page, server.url);

    // The loading bar ran full, and the cover is gone.
    assert.deepEqual(await page.evaluate(() => [document.getElementById("fill").style.width,
      document.getElementById("cover").classList.contains("gone")]), ["100%", true]);
    // It counted the megabytes received of those the server sends (brotli here).
    const { files } = JSON.parse(readFileSync(join(pageFolder, "build.json"), "utf8"));
    const sent = ["swerve.js", "swerve.wasm", "swerve.data"].reduce((sum, name) => sum + (files[name].br || files[name].gzip), 0);
    const counted = (await page.evaluate(() => window.coverTexts)).map((text) => /^Loading… (\d+\.\d) of (\d+\.\d) MB$/.exec(text)).filter(Boolean);
    assert.ok(counted.length >= 2, "the cover showed its progress");
    assert.ok(counted.every((match) => match[2] === (sent / 1e6).toFixed(1)), `of ${(sent / 1e6).toFixed(1)} MB: ${counted.map((m) => m[0])}`);
    assert.ok(Number(counted[0][1]) < Number(counted[counted.length - 1][1]), "the count grew");

    // The canvas fills the window at the device's pixel ratio; upright is portrait.
    const screen = await ok(page, { cmd: "screen" });
    assert.deepEqual([screen.width, screen.height, screen.orientation], [390 * 3, 844 * 3, "portrait"]);
    const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(canvas, [390 * 3, 844 * 3]);
    // A phone's CSS pixel is about a 160th of an inch: every control of the main menu and the
    // options is at least 9 mm, 57 CSS pixels, each way.
    assert.equal(screen.dpi, 3 * 160);
    for (const button of [null, "_Options"]) {
      if (button) {
        await ok(page, { cmd: "click", name: button });
        await ok(page, { cmd: "frames", n: 5 });
      }
      const controls = (await ok(page, { cmd: "layout" })).elements.filter((element) => element.control);
      assert.ok(controls.length >= 8, `${controls.length} controls on ${button || "the main menu"}`);
      for (const { path, rect } of controls) {
        assert.ok(Math.min(rect[2], rect[3]) / 3 >= (9 / 25.4) * 160 - 0.5, `${path}: ${rect[2] / 3} by ${rect[3] / 3} CSS pixels`);
      }
    }
    await ok(page, { cmd: "click", name: "_Back" });
    await ok(page, { cmd: "frames", n: 5 });

    await tapPlay(page);

    // Taps on the left and the right half of the road change lane, each way.
    const first = await steer(page, tapSide(page), -1);
    assert.equal(await steer(page, tapSide(page), -first), -first);

    // Turning the phone: the canvas and the game follow the window's shape.
    await page.setViewportSize({ width: 844, height: 390 });
    const turned = await waitForAnswer(page, { cmd: "screen" }, (answer) => answer.width === 844 * 3);
    assert.deepEqual([turned.height, turned.orientation.startsWith("landscape")], [390 * 3, true]);

    // The 3D view of the moving run keeps to the pixels of 1280x720 (0.56 of each side here) at a
    // whole fraction of the screen, the interface has them all.
    const drawn = (await ok(page, { cmd: "screen" })).drawnRenderScale;
    assert.equal(drawn, 0.5, `the view is drawn at ${drawn}`);
    // It is copied up pixel for pixel: in the middle of the screen, where the road and the car
    // are (between the steering arrows), each of its pixels is two by two of the screen's, which
    // differ only from their neighbours'.
    const shotBytes = await page.screenshot();
    if (process.env.SWERVE_WEB_SHOTS) writeFileSync(join(process.env.SWERVE_WEB_SHOTS, "run-turned.png"), shotBytes);
    const shot = readPng(shotBytes);
    assert.deepEqual([shot.width, shot.height], [844 * 3, 390 * 3]);
    const blocks = { within: 0, between: 0 };
    const differs = (x, y, dx, dy) => [0, 1, 2].some((k) => shot.rgba[(y * shot.width + x) * 4 + k] !== shot.rgba[((y + dy) * shot.width + x + dx) * 4 + k]);
    for (let y = Math.round(shot.height * 0.3) & ~1; y < shot.height * 0.7; y += 2) {
      for (let x = Math.round(shot.width * 0.3) & ~1; x < shot.width * 0.7; x += 2) {
        blocks.within += differs(x, y, 1, 0) + differs(x, y, 0, 1);
        blocks.between += differs(x + 1, y, 1, 0) + differs(x, y + 1, 0, 1);
      }
    }
    assert.ok(blocks.between > 1000 && blocks.within < blocks.between / 100, `pixels differing within and between blocks: ${JSON.stringify(blocks)}`);

    // A mouse click steers as a tap does.
    await steer(page, (step) => page.mouse.click(step < 0 ? 844 * 0.2 : 844 * 0.8, 390 * 0.6), 1);

    // A hidden page pauses the run (a fresh one, whose first rows are still far ahead).
    await ok(page, { cmd: "start", endless: true, world: null });
    await waitForAnswer(page, { cmd: "game" }, (game) => game.run && game.run.inputEnabled && !game.run.paused);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitForAnswer(page, { cmd: "game" }, (game) => game.run.pauseScreen === true);

    assert.deepEqual(errors, []);
    await context.close();
  });

  test("on the main menu: Back leaves the game running, the store page opens in a new tab, the leaderboards show", { timeout: TEST_TIMEOUT_MS }, async () => {
    const config = JSON.parse(readFileSync(join(root, "assets/config.json"), "utf8"));
    const context = await browser.newContext(PHONE);
    // The store page is the game's own invented address: the test answers for it.
    await context.route(config.storePage.url, (route) => route.fulfill({ contentType: "text/html", body: "<title>store</title>" }));
    const page = await context.newPage();
    const errors = await openGame(page, server.url);
    const started = await ok(page, { cmd: "state" });
    assert.ok(started.logs.includes("Ads: initialised with game id " + config.advertising.gameIdWeb), started.logs.join("\n"));
    const tapName = async (name) => {
      const [x, y, width, height] = (await ok(page, { cmd: "find", name })).objects[0].screenRect;
      await page.touchscreen.tap((x + width / 2) / PHONE.deviceScaleFactor, (y + height / 2) / PHONE.deviceScaleFactor);
    };

    // Back (Escape) on the main menu: the game goes on, on the same screen.
    await page.keyboard.press("Escape");
    const later = await waitForAnswer(page, { cmd: "state" }, (state) => state.frame > started.frame + 10);
    assert.equal(later.scene, 0);
    assert.equal((await ok(page, { cmd: "game" })).menu, 0);
    assert.equal(await page.evaluate(() => document.getElementById("cover").classList.contains("gone")), true);

    // "Rate the Game" opens the store page in a tab of its own.
    const opened = context.waitForEvent("page");
    await tapName("_RateGame");
    const store = await opened;
    await store.waitForLoadState();
    assert.equal(store.url(), config.storePage.url);
    await store.close();

    // "Leaderboards" shows the leaderboard screen, which Back closes.
    await tapName("_AllLeaderboards");
    const shown = await waitForAnswer(page, { cmd: "texts" }, (answer) => answer.texts.some((entry) => entry.text === "No scores yet"));
    assert.ok(shown.texts.some((entry) => entry.path.startsWith("_Leaderboards") && entry.text === "Leaderboards"));
    await page.keyboard.press("Escape");
    await waitForAnswer(page, { cmd: "find", name: "_Leaderboards" }, (answer) => answer.objects.length === 0);
    assert.equal((await ok(page, { cmd: "game" })).menu, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("is installable and says so plainly when WebGL 2 is missing", { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    const manifest = await (await page.request.get(server.url + "manifest.webmanifest")).json();
    assert.equal(manifest.name, "Swerve");
    assert.equal(manifest.display, "fullscreen");
    for (const icon of manifest.icons) assert.equal((await page.request.get(server.url + icon.src)).status(), 200);

    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url + "index.html");
    const message = await page.textContent("#message");
    assert.match(message, /needs WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game is not loaded");
    await context.close();
  });

  test("draws a seeded frame as the native game draws it", { timeout: TEST_TIMEOUT_MS }, async () => {
    const size = { width: 640, height: 360 };
    const script = [{ cmd: "start", endless: true, world: null }, { cmd: "seconds", s: 2 }];
    const folder = temporaryFolder("frame");
    try {
      const nativeShot = join(folder, "native.png");
      const lines = [...script, { cmd: "screenshot", path: nativeShot }, { cmd: "quit" }].map((line) => JSON.stringify(line)).join("\n") + "\n";
      const run = await runWithInput(nativeGame, ["--driver", "--windowed", "--size", `${size.width}x${size.height}`,
        "--seed", "5", "--data-dir", join(folder, "native-data")], lines, { SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" });
      assert.equal(run.code, 0, run.stderr);
      assert.ok(run.stdout.split("\n").filter(Boolean).every((line) => JSON.parse(line).ok), run.stdout);

      const context = await browser.newContext({ viewport: size, deviceScaleFactor: 1 });
      const page = await context.newPage();
      await openGame(page, server.url, "?seed=5&driver");
      for (const request of script) await ok(page, request);
      await ok(page, { cmd: "screenshot", path: "/tmp/frame.png" });
      const pageShot = await page.evaluate(() => Array.from(window.swerve.readFile("/tmp/frame.png")));
      const web = readPng(pageShot);
      await context.close();

      const native = readPng(readFileSync(nativeShot));
      if (process.env.SWERVE_WEB_SHOTS) {
        writeFileSync(join(process.env.SWERVE_WEB_SHOTS, "frame-native.png"), readFileSync(nativeShot));
        writeFileSync(join(process.env.SWERVE_WEB_SHOTS, "frame-web.png"), Buffer.from(pageShot));
      }
      assert.deepEqual([web.width, web.height], [size.width, size.height]);
      const colours = new Set();
      for (let i = 0; i < web.rgba.length; i += 4 * 97) colours.add(web.rgba.readUInt32BE(i));
      assert.ok(colours.size > 40, `a drawn scene, not a blank frame (${colours.size} colours)`);
      const share = differingShare(web, native);
      console.log(`pixels that differ between the web and the native frame: ${(share * 100).toFixed(3)} %`);
      assert.ok(share < 0.005, `${(share * 100).toFixed(3)} % of the pixels differ`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("keeps the device's pixels through the driver's restart and draws the first screen as before", { timeout: TEST_TIMEOUT_MS }, async () => {
    const context = await browser.newContext({ viewport: { width: 240, height: 420 }, deviceScaleFactor: 3 });
    const page = await context.newPage();
    const errors = await openGame(page, server.url, "?seed=3&driver");
    const look = async (name) => {
      await ok(page, { cmd: "frames", n: 2 });
      const screen = await ok(page, { cmd: "screen" });
      const play = (await ok(page, { cmd: "find", name: "_Play" })).objects[0].screenRect;
      const path = `/tmp/${name}.png`;
      await ok(page, { cmd: "screenshot", path });
      const picture = readPng(await page.evaluate((file) => Array.from(window.swerve.readFile(file)), path));
      return { size: [screen.width, screen.height], play, picture };
    };
    const first = await look("first-start");
    assert.deepEqual(first.size, [240 * 3, 420 * 3]);
    await ok(page, { cmd: "restart" });
    const again = await look("after-restart");
    assert.deepEqual(again.size, first.size, "the screen is still the canvas's pixels");
    assert.deepEqual(again.play, first.play, "Play is laid out where it was");
    const share = differingShare(again.picture, first.picture);
    assert.ok(share < 0.01, `${(share * 100).toFixed(3)} % of the pixels differ from the first start's picture`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("saves in the browser", () => {
  test("survive a reload and a restart of the browser, and a second tab leaves them alone", { timeout: TEST_TIMEOUT_MS }, async () => {
    const server = await servePage(pageFolder);
    const profile = temporaryFolder("profile");
    let context = null;
    try {
      context = await launchChromiumWithProfile(profile);
      let page = context.pages()[0] || (await context.newPage());
      await openGame(page, server.url);
      await ok(page, { cmd: "setpref", key: "webTest", int: 42 });
      await ok(page, { cmd: "setpref", key: "webName", string: "Überholer" });
      await page.evaluate(() => window.swerve.saved());
      // One whole database file, and the copy kept of it at the start: the rollback journal leaves
      // no -wal or -shm beside them.
      assert.deepEqual(await page.evaluate(() => window.FS.readdir("/data").filter((name) => name.startsWith("prefs")).sort()), [
        "prefs.db",
        "prefs.db.kept",
      ]);

      const stored = (prefs) => Object.fromEntries(prefs.prefs.filter((entry) => entry.key.startsWith("web")).map((entry) => [entry.key, entry.value]));
      await page.reload();
      await openGame(page, server.url);
      assert.deepEqual(stored(await ok(page, { cmd: "prefs" })), { webName: "Überholer", webTest: 42 });

      // A second tab finds the saves in use and keeps its hands off them.
      const second = await context.newPage();
      await openGame(second, server.url);
      const refused = await send(second, { cmd: "setpref", key: "webTest", int: 7 });
      assert.equal(refused.ok, false);
      assert.match(refused.error, /in use by another copy/);
      // Its notice says so beside the coin balance, not over it.
      const rect = async (name) => (await ok(second, { cmd: "find", name })).objects[0].screenRect;
      const [noticeX, , noticeWidth] = await rect("_StoreNoticePanel");
      const [coinsX] = await rect("_CoinsPanel");
      assert.ok(noticeX + noticeWidth <= coinsX, `the notice ends at ${noticeX + noticeWidth}, the coins start at ${coinsX}`);
      await second.close();

      await ok(page, { cmd: "delpref", key: "webName" });
      await page.evaluate(() => window.swerve.saved());
      await context.close();
      context = null;
      context = await launchChromiumWithProfile(profile);
      page = context.pages()[0] || (await context.newPage());
      await openGame(page, server.url);
      assert.deepEqual(stored(await ok(page, { cmd: "prefs" })), { webTest: 42 });
    } finally {
      await context?.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});

describe("the ghost in the browser", () => {
  test("the best run is kept in the page's storage and drives the ghost of the next run after a reload", { timeout: TEST_TIMEOUT_MS }, async () => {
    const server = await servePage(pageFolder);
    const browser = await launchChromium();
    try {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      // Driven: the run keeps still between requests, the car stays in its lane until a row hits it.
      await openGame(page, server.url, "?seed=4&driver");
      await ok(page, { cmd: "start", endless: true, world: null });
      for (let i = 0; i < 100 && !(await ok(page, { cmd: "game" })).run.reviveScreen; ++i) await ok(page, { cmd: "frames", n: 30 });
      await ok(page, { cmd: "click", name: "_ReviveNo" });
      await ok(page, { cmd: "frames", n: 2 });
      const best = (await ok(page, { cmd: "game" })).lastRun;
      assert.equal(best.outcome.end, "outOfLives");
      await page.evaluate(() => window.swerve.saved());

      await page.reload();
      await openGame(page, server.url, "?seed=4&driver");
      const kept = (await ok(page, { cmd: "prefs" })).prefs.find((entry) => entry.key === "best_run_main");
      assert.deepEqual(JSON.parse(kept.value), best);
      const run = (await ok(page, { cmd: "start", endless: true, world: null })).game.run;
      assert.equal(run.ghost.active, true);
      assert.equal(run.ghost.marker, "0 m");
      await context.close();
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe("the daily run in the browser", () => {
  test("the day's board is kept in the page's storage through a reload, and its text goes to the share sheet or else the clipboard",
    { timeout: TEST_TIMEOUT_MS }, async () => {
      const server = await servePage(pageFolder);
      const browser = await launchChromium();
      try {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        // The address's date is the command line's --date: the daily run of that day.
        await openGame(page, server.url, "?seed=4&driver&date=2027-01-02");
        await ok(page, { cmd: "click", name: "_DailyRun" });
        await ok(page, { cmd: "frames", n: 3 });
        const run = (await ok(page, { cmd: "game" })).run;
        assert.equal(run.seed, 2393340689, "the day's seed, as on every device");
        for (let i = 0; i < 100 && !(await ok(page, { cmd: "game" })).run.reviveScreen; ++i) await ok(page, { cmd: "frames", n: 30 });
        await ok(page, { cmd: "click", name: "_ReviveNo" });
        await ok(page, { cmd: "frames", n: 3 });
        const played = await ok(page, { cmd: "game" });
        assert.equal(played.menu, 7, "the board after the run");
        assert.equal(played.result.daily, "2027-01-02", "its result over the board");
        assert.equal(played.daily.attempts, 1);
        assert.equal(played.daily.shareText, "Swerve daily 2027-01-02: " + played.daily.best);
        await ok(page, { cmd: "click", name: "_Result Menu" });
        await ok(page, { cmd: "frames", n: 2 });
        const note = async () => (await ok(page, { cmd: "find", name: "_DailyShareNote" })).objects[0].text;

        // A phone's browser has a share sheet.
        await page.evaluate(() => {
          window.sharedByPage = [];
          Object.defineProperty(navigator, "share", { configurable: true, value: (data) => (window.sharedByPage.push(data.text), Promise.resolve()) });
        });
        await ok(page, { cmd: "click", name: "_DailyShare" });
        assert.equal(await note(), "Shared");
        assert.deepEqual(await page.evaluate(() => window.sharedByPage), [played.daily.shareText]);
        // Without one the text goes to the clipboard.
        await page.evaluate(() => {
          window.copiedByPage = [];
          Object.defineProperty(navigator, "share", { configurable: true, value: undefined });
          Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: (text) => (window.copiedByPage.push(text), Promise.resolve()) } });
        });
        await ok(page, { cmd: "click", name: "_DailyShare" });
        assert.equal(await note(), "Copied to the clipboard");
        assert.deepEqual(await page.evaluate(() => window.copiedByPage), [played.daily.shareText]);
        await page.evaluate(() => window.swerve.saved());

        await page.reload();
        await openGame(page, server.url, "?seed=9&driver&date=2027-01-02");
        const kept = (await ok(page, { cmd: "game" })).daily;
        assert.equal(kept.attempts, 1);
        assert.equal(kept.best, played.daily.best);
        assert.equal(kept.streak, 1);
        const again = (await ok(page, { cmd: "start", daily: true })).game.run;
        assert.equal(again.ghost.active, true, "the day's best run drives the ghost");
        await context.close();
      } finally {
        await browser.close();
        await server.close();
      }
    });
});

describe("saves in the browser, reloaded at once", () => {
  test("a change saved just before each of many reloads is there after it", { timeout: TEST_TIMEOUT_MS }, async () => {
    const server = await servePage(pageFolder);
    const browser = await launchChromium();
    try {
      const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
      const page = await context.newPage();
      await openGame(page, server.url);
      const found = [];
      for (let round = 1; round <= 20; ++round) {
        // The coin balance, set and the page reloaded in the same moment: no wait for IndexedDB.
        const loaded = page.waitForEvent("load");
        const answer = await page.evaluate((value) => {
          const set = window.swerve.send({ cmd: "setpref", key: "API_ID", int: value });
          location.reload();
          return set;
        }, 1000 + round);
        assert.ok(answer.ok, JSON.stringify(answer));
        await loaded;
        await waitForGame(page);
        const balance = (await ok(page, { cmd: "prefs" })).prefs.find((entry) => entry.key === "API_ID");
        found.push(balance ? balance.value : null);
      }
      assert.deepEqual(found, Array.from({ length: 20 }, (_, i) => 1001 + i));
      // Once IndexedDB has the folder, the journal is empty again.
      await page.evaluate(() => window.swerve.saved());
      assert.equal(await page.evaluate(() => window.swerve.saveState().journaled), 0);
      await context.close();
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe("the installed page", () => {
  test("reloaded with no network after a first load, it starts and plays a run", { timeout: TEST_TIMEOUT_MS }, async () => {
    const server = await servePage(pageFolder);
    const browser = await launchChromium();
    try {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await openGame(page, server.url);
      await page.evaluate(() => window.swerve.offlineReady());

      // No server and no network: the page comes from the service worker alone.
      await server.close();
      await context.setOffline(true);
      const errors = await openGame(page, server.url);
      await tapPlay(page);
      const first = await steer(page, tapSide(page), -1);
      assert.equal(await steer(page, tapSide(page), -first), -first);
      if (process.env.SWERVE_WEB_SHOTS) await page.screenshot({ path: join(process.env.SWERVE_WEB_SHOTS, "offline-run.png") });
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      await browser.close();
      await server.close();
    }
  });

  test("takes a new build that is served, and keeps playing offline with it", { timeout: TEST_TIMEOUT_MS }, async () => {
    const newer = newerBuild(pageFolder);
    let server = await servePage(pageFolder);
    const browser = await launchChromium();
    try {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const shownBuild = () => page.evaluate(() => document.documentElement.dataset.build);
      await openGame(page, server.url);
      const first = await shownBuild();
      assert.equal(await page.evaluate(() => window.swerve.offlineReady()), first);

      // The same address serves the newer build: a start or two later the page is of it.
      await server.close();
      server = await servePage(newer.folder, server.port);
      // (Each start waits until the worker has nothing left to install.)
      const settled = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration && registration.active && !registration.installing && !registration.waiting;
      });
      let seen = first;
      for (let start = 0; start < 5 && seen !== newer.build; ++start) {
        await openGame(page, server.url);
        await page.evaluate(() => window.swerve.lookedForUpdate());
        for (let look = 0; look < 100 && !(await settled()); ++look) await page.waitForTimeout(200);
        seen = await shownBuild();
      }
      assert.equal(seen, newer.build);
      assert.equal(await page.evaluate(() => window.swerve.offlineReady()), newer.build);
      // The older build's files are gone from the browser, and the newer one starts offline.
      assert.deepEqual(await page.evaluate(() => caches.keys()), ["swerve-" + newer.build]);
      await server.close();
      await context.setOffline(true);
      await openGame(page, server.url);
      assert.equal(await shownBuild(), newer.build);
      await context.close();
    } finally {
      await browser.close();
      await server.close();
      rmSync(newer.folder, { recursive: true, force: true });
    }
  });
});

// A copy of the page as the next build would be: a changed page script, so new hashes for it, the
// page and the worker (made as cmake/WebPageFiles.cmake makes them). Resolves to its folder and hash.
function newerBuild(folder) {
  const copy = temporaryFolder("newer-build");
  cpSync(folder, copy, { recursive: true });
  const info = JSON.parse(readFileSync(join(copy, "build.json"), "utf8"));
  const script = join(copy, "swerve-page.js");
  writeFileSync(script, readFileSync(script, "utf8") + "\n// the next build\n");
  const hash = (text) => createHash("sha256").update(text).digest("hex").slice(0, 16);
  const scriptHash = hash(readFileSync(script));
  const build = hash(info.build + scriptHash);
  const rewrite = (name, change) => {
    writeFileSync(join(copy, name), change(readFileSync(join(copy, name), "utf8")));
    rmSync(join(copy, name + ".gz"), { force: true });
    rmSync(join(copy, name + ".br"), { force: true });
  };
  const renamed = (text) => text.replaceAll(info.build, build).replaceAll(info.files["swerve-page.js"].hash, scriptHash);
  for (const name of ["swerve-page.js", "index.html", "service-worker.js", "build.json"]) rewrite(name, renamed);
  return { folder: copy, build };
}
