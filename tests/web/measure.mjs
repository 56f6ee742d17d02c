// Measures the page in one headless chromium session (not a test) and prints a table: bytes
// transferred on a first and a repeat load, the time to the first menu frame and to Play
// answering a tap, on loopback and on a throttled slow 4G link, and frames per second in the
// menu and in a run at a phone's size upright and turned and at 1280x720.
//   node tests/web/measure.mjs [--before FOLDER] [--after FOLDER] [--shots FOLDER]
// --after (default build-web/page) is served by tools/serve-page; --before, an earlier build's page
// folder, is served as that build was, by a plain static server (python3 -m http.server). Each
// goes through a proxy that counts the bytes the server sends, whoever asks (the page or its
// service worker). SWERVE_WEB_PORT (default 8125) is the first of the four ports used.
import { spawn } from "node:child_process";
import { createServer, connect } from "node:net";
import { cpus, loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, ok, servePage, waitForAnswer } from "./support.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const options = { after: join(root, "build-web/page") };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const firstPort = Number(process.env.SWERVE_WEB_PORT || 8125);

const PHONE_UPRIGHT = { name: "390x844 x3", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SIZES = [
  PHONE_UPRIGHT,
  { name: "844x390 x3", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "1280x720 x1", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true },
];
// Slow 4G: 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
const ROUNDS = 3;
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// Counts the bytes from the server to the browser on every connection through it.
function countingProxy(port, target) {
  const sockets = new Set();
  const proxy = { bytes: 0 };
  const server = createServer((client) => {
    const upstream = connect(target, "127.0.0.1");
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on("error", () => {});
      socket.on("close", () => { client.destroy(); upstream.destroy(); sockets.delete(socket); });
    }
    upstream.on("data", (chunk) => (proxy.bytes += chunk.length));
    client.pipe(upstream);
    upstream.pipe(client);
  });
  proxy.close = () => { for (const socket of sockets) socket.destroy(); return new Promise((done) => server.close(done)); };
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(proxy)));
}

function staticServer(folder, port) {
  const child = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", folder], { stdio: "ignore" });
  return new Promise((done) => setTimeout(() => done({ close: () => { child.kill(); return new Promise((r) => child.on("exit", r)); } }), 700));
}

async function serve(build, index) {
  const serverPort = firstPort + 2 * index;
  const server = build.plain ? await staticServer(build.folder, serverPort) : await servePage(build.folder, serverPort);
  const proxy = await countingProxy(serverPort + 1, serverPort);
  return { server, proxy, url: `http://127.0.0.1:${serverPort + 1}/` };
}

const menuFrame = () => window.swerve && window.swerve.started && JSON.parse(window.swerve.driver('{"cmd":"state"}')).frame >= 1;

// One load of the page: milliseconds from the navigation to the first menu frame, and to the run
// scene answering a tap on Play made as soon as that frame is there.
async function timedLoad(page, url) {
  await page.goto(url + "index.html", { waitUntil: "commit" });
  await page.waitForFunction(menuFrame, null, { polling: "raf", timeout: 300000 });
  const firstFrame = await page.evaluate(() => performance.now());
  const play = (await ok(page, { cmd: "find", name: "_Play" })).objects[0].screenRect;
  const scale = await page.evaluate(() => window.devicePixelRatio);
  await page.touchscreen.tap((play[0] + play[2] / 2) / scale, (play[1] + play[3] / 2) / scale);
  await page.waitForFunction(() => JSON.parse(window.swerve.driver('{"cmd":"state"}')).scene === 1, null, { polling: "raf", timeout: 60000 });
  const playAnswered = await page.evaluate(() => performance.now());
  // What the page keeps for offline play is part of the first load.
  await page.evaluate(() => Promise.race([window.swerve.offlineReady ? window.swerve.offlineReady() : null,
    new Promise((done) => setTimeout(done, 3000))]));
  await page.waitForTimeout(500);
  return { firstFrame, playAnswered };
}

// A first and a repeat load in a fresh browser profile, on loopback or throttled.
async function loads(browser, served, throttle) {
  const context = await browser.newContext(PHONE_UPRIGHT);
  const page = await context.newPage();
  if (throttle) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", throttle);
  }
  const result = {};
  for (const kind of ["first", "repeat"]) {
    served.proxy.bytes = 0;
    const times = await timedLoad(page, served.url);
    result[kind] = { bytes: served.proxy.bytes, ...times };
  }
  await context.close();
  return result;
}

async function framesPerSecond(page, seconds) {
  const rates = [];
  for (let sample = 0; sample < 3; ++sample) {
    const before = await ok(page, { cmd: "state" });
    const started = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const after = await ok(page, { cmd: "state" });
    rates.push(((after.frame - before.frame) * 1000) / (Date.now() - started));
    const game = await ok(page, { cmd: "game" });
    if (game.run && game.run.reviveScreen) await ok(page, { cmd: "start", endless: true, world: null });
  }
  return rates.sort((a, b) => a - b)[1];
}

async function rates(browser, served, size, shots, label) {
  const context = await browser.newContext(size);
  const page = await context.newPage();
  await page.goto(served.url + "index.html");
  await page.waitForFunction(menuFrame, null, { polling: "raf", timeout: 300000 });
  await page.waitForTimeout(1000);
  const menu = await framesPerSecond(page, 2);
  // A run with lives enough not to end while it is measured.
  await ok(page, { cmd: "start", endless: true, world: null });
  await waitForAnswer(page, { cmd: "game" }, (game) => game.run && game.run.inputEnabled);
  await page.waitForTimeout(300);
  const runScale = (await ok(page, { cmd: "screen" })).drawnRenderScale;
  const run = await framesPerSecond(page, 2);
  if (shots) await page.screenshot({ path: join(shots, `${label}-run-${size.name.replace(/ /g, "")}.png`) });
  await context.close();
  return { menu, run, scale: runScale };
}

// After a first load the server goes away: the page reloaded offline, in the menu and in a run.
async function offline(browser, served, shots) {
  const context = await browser.newContext(PHONE_UPRIGHT);
  const page = await context.newPage();
  await page.goto(served.url + "index.html");
  await page.waitForFunction(menuFrame, null, { polling: "raf", timeout: 300000 });
  await page.evaluate(() => window.swerve.offlineReady && window.swerve.offlineReady());
  await served.proxy.close();
  await context.setOffline(true);
  await page.goto(served.url + "index.html");
  await page.waitForFunction(menuFrame, null, { polling: "raf", timeout: 60000 });
  await page.waitForTimeout(1000);
  await page.screenshot({ path: join(shots, "offline-menu.png") });
  await ok(page, { cmd: "start", endless: true, world: null });
  await page.waitForTimeout(3000);
  await page.screenshot({ path: join(shots, "offline-run.png") });
  await context.close();
}

const builds = [];
if (options.before) builds.push({ label: "before", folder: resolve(options.before), plain: true });
builds.push({ label: "after", folder: resolve(options.after), plain: false });

const browser = await launchChromium();
const results = {};
const served = [];
try {
  for (const [index, build] of builds.entries()) served.push(await serve(build, index));
  for (const [index, build] of builds.entries()) {
    results[build.label] = { loopback: await loads(browser, served[index], null), slow4g: await loads(browser, served[index], SLOW_4G), sizes: {} };
  }
  // Sizes and builds take turns, three rounds, so that each sees the machine alike (other work on
  // it slows a large canvas most); each figure is the median of its rounds.
  const rounds = {};
  for (let round = 0; round < ROUNDS; ++round) {
    for (const size of SIZES) {
      for (const [index, build] of builds.entries()) {
        const key = build.label + "|" + size.name;
        (rounds[key] ||= []).push(await rates(browser, served[index], size, round === 0 && options.shots, build.label));
      }
    }
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const [key, measured] of Object.entries(rounds)) {
    const [label, size] = key.split("|");
    results[label].sizes[size] = { menu: median(measured.map((m) => m.menu)), run: median(measured.map((m) => m.run)), scale: measured[0].scale };
  }
  if (options.shots) await offline(browser, served[served.length - 1], options.shots);
} finally {
  await browser.close();
  for (const { server, proxy } of served) {
    await proxy.close().catch(() => {});
    await server.close();
  }
}

const kb = (bytes) => (bytes >= 1e5 ? `${(bytes / 1e6).toFixed(2)} MB` : `${(bytes / 1e3).toFixed(1)} kB`);
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
const labels = builds.map((build) => build.label);
const rows = [["", ...labels]];
for (const [link, name] of [["loopback", "loopback"], ["slow4g", "slow 4G (1.6 Mbit/s, 150 ms)"]]) {
  for (const kind of ["first", "repeat"]) {
    rows.push([`bytes transferred, ${kind} load, ${name}`, ...labels.map((label) => kb(results[label][link][kind].bytes))]);
    rows.push([`first menu frame, ${kind} load, ${name}`, ...labels.map((label) => s(results[label][link][kind].firstFrame))]);
    rows.push([`Play answering, ${kind} load, ${name}`, ...labels.map((label) => s(results[label][link][kind].playAnswered))]);
  }
}
for (const size of SIZES) {
  rows.push([`frames per second, menu, ${size.name}`, ...labels.map((label) => results[label].sizes[size.name].menu.toFixed(1))]);
  rows.push([`frames per second, run, ${size.name}`, ...labels.map((label) => results[label].sizes[size.name].run.toFixed(1))]);
  rows.push([`3D view drawn at (share of each side), run, ${size.name}`, ...labels.map((label) => results[label].sizes[size.name].scale.toFixed(2))]);
}
const phone = results.after.sizes[PHONE_UPRIGHT.name].run, desktop = results.after.sizes["1280x720 x1"].run;
console.log(rows.map((row, i) => "| " + row.join(" | ") + " |" + (i === 0 ? "\n|" + row.map(() => "---").join("|") + "|" : "")).join("\n"));
console.log(`\nrun at 390x844 x3 / run at 1280x720 x1 (after): ${(phone / desktop).toFixed(2)}; load average ${loadavg().map((l) => l.toFixed(1)).join(" ")} on ${cpus().length} cores`);
