// Measures the page in one headless chromium session (not a test) and prints a table: bytes
// transferred on a first and a repeat load, the time to the first menu frame and to Play
// answering a tap, on loopback and on a throttled slow 4G link, and frames per second in the
// menu and in a run at a phone's size upright and turned and at 1280x720.
//   node tests/web/measure.mjs [--before FOLDER] [--after FOLDER] [--shots FOLDER] [--rounds N]
//                              [--before-server page] [--only rates] [--bare]
// --after (default build-web/page) is served by tools/serve-page; --before, an earlier build's page
// folder, is served as that build was, by a plain static server (python3 -m http.server), or by
// tools/serve-page with --before-server page. Each goes through a proxy that counts the bytes the
// server sends, whoever asks (the page or its service worker). SWERVE_WEB_PORT (default 8125) is
// the first of the four ports used. --only rates measures the frame rates alone; --bare adds a
// bare page at each size, a canvas that clears and draws one full-screen quad a frame: what the
// browser itself spends on a canvas of that many pixels, which no game can save. Frame rates are
// the median of the rounds (default 3), with the lowest and highest beside it.
// Pin the browser to the same cores for every figure, e.g. `taskset -c 8-11 node tests/web/measure.mjs`.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createServer, connect } from "node:net";
import { cpus, loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, ok, servePage, waitForAnswer } from "./support.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const options = { after: join(root, "build-web/page"), rounds: "3" };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, "");
  const value = process.argv[i + 1];
  options[name] = value === undefined || value.startsWith("--") ? true : (++i, value);
}
const firstPort = Number(process.env.SWERVE_WEB_PORT || 8125);

const PHONE_UPRIGHT = { name: "390x844 x3", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SIZES = [
  PHONE_UPRIGHT,
  { name: "844x390 x3", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "1280x720 x1", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true },
];
// Slow 4G: 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
const ROUNDS = Number(options.rounds);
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

// The median of three samples of two seconds; frames() counts the frames drawn so far, between()
// runs after each sample.
async function framesPerSecond(frames, between = async () => {}) {
  const rates = [];
  for (let sample = 0; sample < 3; ++sample) {
    const before = await frames();
    const started = Date.now();
    await new Promise((done) => setTimeout(done, 2000));
    const after = await frames();
    rates.push(((after - before) * 1000) / (Date.now() - started));
    await between();
  }
  return rates.sort((a, b) => a - b)[1];
}

function gameFramesPerSecond(page) {
  return framesPerSecond(async () => (await ok(page, { cmd: "state" })).frame, async () => {
    const game = await ok(page, { cmd: "game" });
    if (game.run && game.run.reviveScreen) await ok(page, { cmd: "start", endless: true, world: null });
  });
}

// Milliseconds per frame of a run by where they go, over two seconds (src/web/PageMain.cpp,
// swerve_frame_times): mode 1 counts the game's step, drawing and the time between frames; mode 2
// also finishes and times each pass of the renderer, which slows the frames.
async function frameTimes(page, mode) {
  // An earlier build may not count them.
  if (!(await page.evaluate(() => !!window.Module._swerve_frame_times))) return {};
  await page.evaluate((m) => window.Module._swerve_frame_times(m), mode);
  await page.waitForTimeout(2000);
  return JSON.parse(await page.evaluate(() => window.Module.UTF8ToString(window.Module._swerve_frame_times(0))));
}

async function rates(browser, served, size, shots, label) {
  const context = await browser.newContext(size);
  const page = await context.newPage();
  await page.goto(served.url + "index.html");
  await page.waitForFunction(menuFrame, null, { polling: "raf", timeout: 300000 });
  await page.waitForTimeout(1000);
  const menu = await gameFramesPerSecond(page);
  // A run with lives enough not to end while it is measured.
  await ok(page, { cmd: "start", endless: true, world: null });
  await waitForAnswer(page, { cmd: "game" }, (game) => game.run && game.run.inputEnabled);
  await page.waitForTimeout(300);
  const runScale = (await ok(page, { cmd: "screen" })).drawnRenderScale;
  const run = await gameFramesPerSecond(page);
  const times = options.times ? { counted: await frameTimes(page, 1), passes: await frameTimes(page, 2) } : null;
  if (shots) await page.screenshot({ path: join(shots, `${label}-run-${size.name.replace(/ /g, "")}.png`) });
  await context.close();
  return { menu, run, scale: runScale, times };
}

// A canvas like the game's (no alpha, a depth buffer, no multisampling) that clears and draws one
// full-screen quad, changing each frame.
const BARE_PAGE = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #10131c; }
#canvas { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; display: block; }</style></head>
<body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById("canvas");
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
const gl = canvas.getContext("webgl2", { alpha: false, depth: true, stencil: false, antialias: false });
const program = gl.createProgram();
for (const [kind, source] of [[gl.VERTEX_SHADER, "in vec2 p; out vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }"],
    [gl.FRAGMENT_SHADER, "precision mediump float; in vec2 uv; uniform float t; out vec4 colour; void main() { colour = vec4(uv, fract(t), 1); }"]]) {
  const shader = gl.createShader(kind);
  gl.shaderSource(shader, "#version 300 es\\n" + source);
  gl.compileShader(shader);
  gl.attachShader(program, shader);
}
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const time = gl.getUniformLocation(program, "t");
window.framesDrawn = 0;
function frame(now) {
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.uniform1f(time, now / 1000);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  ++window.framesDrawn;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;

async function bareRate(browser, size) {
  const context = await browser.newContext(size);
  const page = await context.newPage();
  await page.setContent(BARE_PAGE);
  await page.waitForTimeout(1000);
  const rate = await framesPerSecond(() => page.evaluate(() => window.framesDrawn));
  await context.close();
  return { run: rate };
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
if (options.before) builds.push({ label: "before", folder: resolve(options.before), plain: options["before-server"] !== "page" });
builds.push({ label: "after", folder: resolve(options.after), plain: false });
const loadsToo = options.only !== "rates";
// The bare page takes its turn in each round beside the builds.
const measured = [...builds, ...(options.bare ? [{ label: "bare page", bare: true }] : [])];

const browser = await launchChromium();
const results = {};
for (const entry of measured) results[entry.label] = { sizes: {} };
const served = [];
try {
  for (const [index, build] of builds.entries()) served.push(await serve(build, index));
  for (const [index, build] of builds.entries()) {
    if (loadsToo) Object.assign(results[build.label], { loopback: await loads(browser, served[index], null), slow4g: await loads(browser, served[index], SLOW_4G) });
  }
  // Sizes and builds take turns, in rounds, so that each sees the machine alike (other work on it
  // slows a large canvas most); each figure is the median of its rounds.
  const rounds = {};
  for (let round = 0; round < ROUNDS; ++round) {
    for (const size of SIZES) {
      for (const [index, entry] of measured.entries()) {
        const key = entry.label + "|" + size.name;
        (rounds[key] ||= []).push(entry.bare ? await bareRate(browser, size)
          : await rates(browser, served[index], size, round === 0 && options.shots, entry.label));
      }
    }
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const spread = (values) => ({ median: median(values), low: Math.min(...values), high: Math.max(...values) });
  for (const [key, each] of Object.entries(rounds)) {
    const [label, size] = key.split("|");
    results[label].sizes[size] = { menu: each[0].menu === undefined ? null : spread(each.map((m) => m.menu)),
      run: spread(each.map((m) => m.run)), scale: each[0].scale, times: each.map((m) => m.times).filter(Boolean) };
  }
  if (options.shots && loadsToo) await offline(browser, served[served.length - 1], options.shots);
} finally {
  await browser.close();
  for (const { server, proxy } of served) {
    await proxy.close().catch(() => {});
    await server.close();
  }
}

const kb = (bytes) => (bytes >= 1e5 ? `${(bytes / 1e6).toFixed(2)} MB` : `${(bytes / 1e3).toFixed(1)} kB`);
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
const fps = (figure) => (figure ? `${figure.median.toFixed(1)} (${figure.low.toFixed(1)}-${figure.high.toFixed(1)})` : "");
const labels = measured.map((entry) => entry.label);
const buildLabels = builds.map((build) => build.label);
const rows = [["", ...(loadsToo ? buildLabels : labels)]];
if (loadsToo) {
  for (const [link, name] of [["loopback", "loopback"], ["slow4g", "slow 4G (1.6 Mbit/s, 150 ms)"]]) {
    for (const kind of ["first", "repeat"]) {
      rows.push([`bytes transferred, ${kind} load, ${name}`, ...buildLabels.map((label) => kb(results[label][link][kind].bytes))]);
      rows.push([`first menu frame, ${kind} load, ${name}`, ...buildLabels.map((label) => s(results[label][link][kind].firstFrame))]);
      rows.push([`Play answering, ${kind} load, ${name}`, ...buildLabels.map((label) => s(results[label][link][kind].playAnswered))]);
    }
  }
}
const columns = loadsToo ? buildLabels : labels;
for (const size of SIZES) {
  if (columns.some((label) => results[label].sizes[size.name].menu)) {
    rows.push([`frames per second, menu, ${size.name}`, ...columns.map((label) => fps(results[label].sizes[size.name].menu))]);
  }
  rows.push([`frames per second, run, ${size.name}`, ...columns.map((label) => fps(results[label].sizes[size.name].run))]);
  rows.push([`3D view drawn at (share of each side), run, ${size.name}`,
    ...columns.map((label) => (results[label].sizes[size.name].scale === undefined ? "" : results[label].sizes[size.name].scale.toFixed(2)))]);
}
console.log(rows.map((row, i) => "| " + row.join(" | ") + " |" + (i === 0 ? "\n|" + row.map(() => "---").join("|") + "|" : "")).join("\n"));
console.log(`\nframes per second, median of ${ROUNDS} rounds (lowest-highest)`);
for (const label of labels) {
  const sizes = results[label].sizes;
  const ratio = (name) => (sizes[name].run.median / sizes["1280x720 x1"].run.median).toFixed(2);
  console.log(`${label}: run at 390x844 x3 / 1280x720 x1 ${ratio(PHONE_UPRIGHT.name)}, 844x390 x3 / 1280x720 x1 ${ratio("844x390 x3")}`);
}
if (options.times) {
  // Each time is the median of the rounds.
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const mode of ["counted", "passes"]) {
    console.log(mode === "counted" ? "\nmilliseconds per frame in a run" : "\nmilliseconds per frame in a run, each pass finished and timed on its own");
    // Only builds that count them.
    const timed = buildLabels.filter((label) => SIZES.every((size) => results[label].sizes[size.name].times.some((t) => t[mode].frames)));
    const names = new Set();
    for (const label of timed) for (const size of SIZES) for (const t of results[label].sizes[size.name].times) Object.keys(t[mode]).forEach((n) => names.add(n));
    const header = ["", ...timed.flatMap((label) => SIZES.map((size) => `${label} ${size.name}`))];
    const table = [header];
    for (const name of names) {
      table.push([name, ...timed.flatMap((label) => SIZES.map((size) => {
        const values = results[label].sizes[size.name].times.map((t) => t[mode][name] || 0);
        return name === "frames" ? String(median(values)) : median(values).toFixed(2);
      }))]);
    }
    console.log(table.map((row, i) => "| " + row.join(" | ") + " |" + (i === 0 ? "\n|" + row.map(() => "---").join("|") + "|" : "")).join("\n"));
  }
}
// The cores this process and the browser it started may run on (taskset).
const allowed = /Cpus_allowed_list:\s*(\S+)/.exec(readFileSync("/proc/self/status", "utf8"));
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(" ")} on ${cpus().length} cores; run on cores ${allowed ? allowed[1] : "?"}`);
