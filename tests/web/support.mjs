// What the web tests share: a server for the page on 127.0.0.1, chromium through playwright-core,
// the page's driver, and a PNG reader for comparing screenshots.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

const here = fileURLToPath(new URL(".", import.meta.url));
const SERVER = join(here, "../../tools/serve-page");

// Serves the folder with the project's own server (tools/serve-page, as ./tools/web does) on a free
// port of 127.0.0.1, or on the port given; resolves to { url, port, close }. close() resolves once
// the server is gone, after which the page is offline.
export function servePage(folder, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [SERVER, "--port", String(port), folder], { stdio: ["ignore", "pipe", "inherit"] });
    let output = "";
    const ended = new Promise((done) => child.on("exit", done));
    child.on("error", reject);
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (!found) return;
      child.stdout.removeAllListeners("data");
      child.stdout.resume();
      resolve({
        url: found[0], port: Number(found[1]),
        close: () => { child.kill(); return ended; },
      });
    });
    ended.then((code) => reject(new Error("tools/serve-page ended (" + code + "): " + output)));
  });
}

// Debian's chromium, headless, drawing WebGL 2 on the CPU (SwiftShader).
export const CHROMIUM_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  "--autoplay-policy=no-user-gesture-required"];
export function launchChromium() {
  return chromium.launch({ executablePath: process.env.SWERVE_CHROMIUM || "/usr/bin/chromium", args: CHROMIUM_ARGS });
}
export function launchChromiumWithProfile(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: process.env.SWERVE_CHROMIUM || "/usr/bin/chromium", args: CHROMIUM_ARGS,
    viewport: PHONE.viewport, deviceScaleFactor: PHONE.deviceScaleFactor, isMobile: true, hasTouch: true,
  });
}

// A phone held upright: 390 by 844 CSS pixels at three device pixels each.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the page and waits until the game runs; collects the page's errors.
export async function openGame(page, url, query = "") {
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url + "index.html" + query);
  await waitForGame(page);
  return errors;
}

// Waits until the page's game runs (after a navigation of the page's own).
export async function waitForGame(page) {
  await page.waitForFunction(() => window.swerve && (window.swerve.started || document.getElementById("cover").classList.contains("failed")),
    null, { timeout: 120000 });
  const failed = await page.evaluate(() => (window.swerve.started ? null : document.getElementById("message").textContent));
  if (failed) throw new Error("the page did not start the game: " + failed);
}

// One driver request from the page's script; the answer as an object.
export function send(page, request) {
  return page.evaluate((line) => JSON.parse(window.swerve.driver(line)), JSON.stringify(request));
}

export async function ok(page, request) {
  const answer = await send(page, request);
  if (!answer.ok) throw new Error(JSON.stringify(request) + " failed: " + answer.error);
  return answer;
}

// Waits until check(answer of the request) holds, looking every 50 ms for up to the timeout.
export async function waitForAnswer(page, request, check, timeout = 20000) {
  const until = Date.now() + timeout;
  let answer;
  while (Date.now() < until) {
    answer = await send(page, request);
    if (check(answer)) return answer;
    await page.waitForTimeout(50);
  }
  throw new Error("gave up waiting on " + JSON.stringify(request) + "; last answer " + JSON.stringify(answer).slice(0, 400));
}

// Runs a program with the lines on its standard input; resolves to { code, stdout, stderr }.
export function runWithInput(program, args, input, env = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { env: { ...process.env, ...env } });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.on("error", reject);
    child.on("close", (code) => resolve({ code, stdout, stderr }));
    child.stdin.end(input);
  });
}

// Reads an 8-bit RGB or RGBA PNG (as the game writes them) into { width, height, rgba }.
export function readPng(bytes) {
  const data = Buffer.from(bytes);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString("latin1", offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error("unsupported PNG kind");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = row[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The share of pixels where any colour channel differs by more than the tolerance.
export function differingShare(one, other, tolerance = 24) {
  if (one.width !== other.width || one.height !== other.height) return 1;
  let differing = 0;
  for (let i = 0; i < one.width * one.height; ++i) {
    for (let k = 0; k < 3; ++k) {
      if (Math.abs(one.rgba[i * 4 + k] - other.rgba[i * 4 + k]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return differing / (one.width * one.height);
}

export function readText(path) {
  return readFileSync(path, "utf8");
}
