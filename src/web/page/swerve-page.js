// The page around the game: loading with progress, the WebGL 2 check, the player's saves in
// IndexedDB, and `window.swerve`, through which scripts (the browser tests) drive the game with the
// same JSON lines as `swerve --headless` (docs/driver.md).
"use strict";

(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");

  function show(text, failed) {
    message.textContent = text;
    cover.classList.remove("gone");
    if (failed) cover.classList.add("failed");
  }

  function hasWebGL2() {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (error) {
      return false;
    }
  }

  // The page's address is the game's command line: ?seed=3&driver is --seed 3 --driver.
  function commandLine() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    return args;
  }

  // Saves that a reload or a closed tab cannot lose: the store records each of its commits here as
  // well (src/web/PageSaveJournal.cpp), and localStorage writes at once. The records go once
  // IndexedDB holds the folder with them; the store replays the rest when it next opens. Only the
  // tab that keeps the saves commits, so only it records and drops records.
  const journal = {
    KEY: "swerve-save-journal",
    entries: null,  // read on first use, oldest first
    read() {
      if (this.entries) return this.entries;
      try {
        const stored = JSON.parse(localStorage.getItem(this.KEY) || "[]");
        this.entries = Array.isArray(stored) ? stored : [];
      } catch (error) {
        console.warn("Swerve: the journal of saves is unreadable (" + error + "); the saved folder is used as it is");
        this.entries = [];
      }
      return this.entries;
    },
    write() {
      try {
        if (this.entries.length > 0) localStorage.setItem(this.KEY, JSON.stringify(this.entries));
        else localStorage.removeItem(this.KEY);
      } catch (error) {
        console.warn("Swerve: the journal of saves cannot be written (" + error + ")");
      }
    },
    record(line) {
      this.read().push(JSON.parse(line));
      this.write();
    },
    text() {
      return JSON.stringify(this.read());
    },
    // The first `count` records are in IndexedDB now.
    confirm(count) {
      if (count === 0 || !this.entries) return;
      this.entries.splice(0, count);
      this.write();
    },
    length() {
      return this.entries ? this.entries.length : 0;
    },
  };

  // Saves: the data folder /data lives in IndexedDB. The game asks for a write-back whenever the
  // folder changed (each save of the store); a save counts as done only once its write-back has
  // finished, which `swerve.saved()` waits for.
  const saves = {
    wanted: 0,     // changes asked to be written so far
    written: 0,    // changes known to be in IndexedDB
    writing: false,
    error: null,
    waiters: [],
    request() {
      this.wanted += 1;
      this.pump();
    },
    pump() {
      // A second tab of the game only reads the saves: the first one writes them.
      if (Module.swerveFolderInUse || this.writing || this.written >= this.wanted) return;
      const target = this.wanted;
      // The copy is taken after this call: it holds every change recorded until now.
      const recorded = journal.length();
      this.writing = true;
      FS.syncfs(false, (error) => {
        this.writing = false;
        if (error) {
          this.error = "Your progress could not be saved in this browser (" + error + ").";
          console.error("Swerve: " + this.error);
        } else {
          this.error = null;
          this.written = target;
          journal.confirm(recorded);
        }
        this.waiters = this.waiters.filter((waiter) => {
          if (this.written >= waiter.generation) waiter.resolve(true);
          else if (error) waiter.reject(new Error(this.error));
          else return true;
          return false;
        });
        if (!error) this.pump();
      });
    },
    // Resolves when everything changed so far is in IndexedDB.
    flushed() {
      const generation = this.wanted;
      if (this.written >= generation) return Promise.resolve(true);
      if (Module.swerveFolderInUse) return Promise.reject(new Error("another tab of the game keeps the saves"));
      return new Promise((resolve, reject) => {
        this.waiters.push({ generation, resolve, reject });
        this.pump();
      });
    },
  };

  // The service worker keeps the page's files once the game runs: it takes them from the HTTP cache
  // the page has just filled, so the first load brings each file once.
  let offlineReady = null;
  let lookDone = null;
  const lookedForUpdate = new Promise((resolve) => (lookDone = resolve));
  const offline = new Promise((resolve) => (offlineReady = resolve));
  function keepOffline() {
    if (!("serviceWorker" in navigator)) {
      lookDone();
      return;
    }
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data && event.data.build === build.build) offlineReady(build.build);
    });
    navigator.serviceWorker.register("service-worker.js").then((registration) => {
      // A page started from the kept files looks for a newer build at once (the worker of a new
      // build takes over for the next start); offline, the look fails quietly.
      (registration.active ? registration.update().catch(() => {}) : Promise.resolve()).then(() => lookDone());
      // The active worker says its build; until it is this page's, it is asked again.
      const ask = setInterval(() => {
        if (registration.active) registration.active.postMessage("build");
      }, 250);
      offline.then(() => clearInterval(ask));
    }, (error) => {
      console.warn("Swerve: the page cannot be kept for offline play (" + error + ")");
      lookDone();
    });
  }

  // The game's controls grow with the device's pixel ratio, and keep clear of the notches and
  // rounded corners the browser reports as CSS safe-area insets (read from an element padded by
  // them). A phone's or tablet's browser (a finger, a coarse pointer) makes a CSS pixel about a
  // 160th of an inch, the system's own unit there; a desktop's is a 96th.
  function cssPixelsPerInch() {
    return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 160 : 96;
  }
  function reportDisplay() {
    const probe = document.getElementById("safe-area");
    const style = probe ? getComputedStyle(probe) : null;
    const inset = (side) => (style ? parseFloat(style["padding" + side]) || 0 : 0);
    Module._swerve_set_display(window.devicePixelRatio || 1, cssPixelsPerInch(), inset("Left"), inset("Top"), inset("Right"), inset("Bottom"));
  }

  let driverCall = null;
  window.swerve = {
    started: false,
    // One request line in, its answer line out.
    driver(line) {
      if (!driverCall) return JSON.stringify({ ok: false, error: "the game has not started" });
      return driverCall(typeof line === "string" ? line : JSON.stringify(line));
    },
    // The same, with objects: swerve.send({cmd: "state"}).
    send(request) {
      return JSON.parse(this.driver(JSON.stringify(request)));
    },
    saved() {
      return saves.flushed();
    },
    // Resolves when the service worker keeps this build's files: the page then starts offline.
    offlineReady() {
      return offline;
    },
    // Resolves when this start's look for a newer build is done.
    lookedForUpdate() {
      return lookedForUpdate.then(() => true);
    },
    saveState() {
      return { wanted: saves.wanted, written: saves.written, error: saves.error, journaled: journal.length() };
    },
    readFile(path) {
      return FS.readFile(path);
    },
  };

  // Loading: the bar and the text count the bytes received of the total. The build lists each
  // file's size as served (raw, gzip, brotli); the answer's Content-Encoding says which one comes.
  const build = window.swerveBuild;
  const address = (name) => name + "?v=" + build.files[name].hash;
  const progress = {};
  const sentSize = (file, encoding) => (encoding === "br" && file.br) || (encoding === "gzip" && file.gzip) || file.size;
  function showProgress() {
    let received = 0, total = 0;
    for (const name of Object.keys(progress)) {
      const file = progress[name];
      total += file.sent;
      // The browser hands over the file decoded: its share read of the raw size, of the bytes sent.
      received += file.sent * Math.min(1, file.read / file.size);
    }
    const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
    fill.style.width = (100 * received / total).toFixed(1) + "%";
    message.textContent = received >= total ? "Starting…" : `Loading… ${megabytes(received)} of ${megabytes(total)} MB`;
  }
  // Fetches one of the game's files; the answer's body counts its bytes as they arrive.
  function download(name) {
    const file = build.files[name];
    progress[name] = { size: file.size, sent: sentSize(file, "br"), read: 0 };
    return fetch(address(name)).then((response) => {
      if (!response.ok || !response.body) throw new Error(name + " answered " + response.status);
      const counted = progress[name];
      counted.sent = sentSize(file, response.headers.get("Content-Encoding"));
      const reader = response.body.getReader();
      const body = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          counted.read += value.byteLength;
          showProgress();
          controller.enqueue(value);
        },
        cancel(reason) { return reader.cancel(reason); },
      });
      return new Response(body, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
    });
  }

  if (!hasWebGL2()) {
    show("Swerve needs WebGL 2, which this browser does not offer or has turned off. " +
         "Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.", true);
    return;
  }

  window.Module = {
    canvas,
    arguments: commandLine(),
    preRun: [function () {
      // One tab of the game at a time keeps the saves; another one runs with them read-only.
      if (navigator.locks) {
        Module.addRunDependency("save-folder-lock");
        navigator.locks.request("swerve-save-folder", { ifAvailable: true }, (lock) => {
          Module.swerveFolderInUse = !lock;
          Module.removeRunDependency("save-folder-lock");
          return lock ? new Promise(() => {}) : undefined;  // held while the page lives
        });
      }
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("saves");
      FS.syncfs(true, (error) => {
        if (error) {
          // The game still starts; what it saves lives until the page closes.
          console.error("Swerve: the saved progress could not be read (" + error + ")");
          saves.error = "Your saved progress could not be read in this browser.";
        }
        Module.removeRunDependency("saves");
      });
    }],
    print(text) { console.log(text); },
    printErr(text) { console.warn(text); },
    // The game's files come by their hashed addresses; the downloads below have fetched them.
    locateFile(path) { return build.files[path] ? address(path) : path; },
    getPreloadedPackage() { return loaded.data; },
    instantiateWasm(imports, receive) {
      loaded.wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => show("The game could not start in this browser (" + error + ").", true));
      return {};
    },
    setStatus() {},
    monitorRunDependencies(left) {
      if (left === 0) fill.style.width = "100%";
    },
    swerveWriteBack() { saves.request(); },
    swerveJournal: journal,
    swerveStarted() {
      driverCall = Module.cwrap("swerve_driver", "string", ["string"]);
      reportDisplay();
      window.addEventListener("resize", reportDisplay);
      window.addEventListener("orientationchange", reportDisplay);
      window.swerve.started = true;
      cover.classList.add("gone");
      canvas.focus();
      window.dispatchEvent(new Event("swerve-started"));
      keepOffline();
    },
    swerveOpenUrl(url) { window.open(url, "_blank", "noopener"); },
    // 2: the share sheet has the text, 1: it went to the clipboard, 0: neither could take it.
    // Both answer later; the player sees the sheet, or pastes the text.
    swerveShare(text) {
      if (navigator.share) {
        navigator.share({ text }).catch((error) => console.warn("Swerve: the text was not shared (" + error + ")"));
        return 2;
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((error) => console.warn("Swerve: the text was not copied (" + error + ")"));
        return 1;
      }
      return 0;
    },
    swerveFailed(text) { show(text, true); },
    swerveEnded() { show("The game has ended. Reload the page to play again.", false); },
    onAbort(what) { show("The game stopped with an error (" + what + "). Reload the page to try again.", true); },
  };

  // A hidden page may be closed without warning: write the saves back now.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && window.FS) saves.request();
  });
  window.addEventListener("pagehide", () => {
    if (window.FS) saves.request();
  });

  show("Loading…", false);
  const failedToLoad = () => show("The game could not be loaded. Check the connection and reload the page.", true);
  const loaded = {
    data: null,
    // Compiled while it downloads.
    wasm: download("swerve.wasm").then((response) => (WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(response) : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))),
  };
  loaded.wasm.catch(failedToLoad);
  // The game's script runs once the assets are in: it takes them from getPreloadedPackage.
  Promise.all([download("swerve.js").then((response) => response.text()),
    download("swerve.data").then((response) => response.arrayBuffer())])
    .then(([code, data]) => {
      loaded.data = data;
      const script = document.createElement("script");
      script.textContent = code;
      document.body.appendChild(script);
    }, failedToLoad);
})();
