// The page around QuenPath: downloads the program and the graphics pack with
// progress, starts the program on the canvas, says clearly what failed, and
// offers to start it again once it has ended.
//
// window.quenpath.state tells where the page is ("loading", "running",
// "ended", "error"); the browser tests wait on it.
"use strict";

(function () {
  const PROGRAM_SCRIPT = "quenpath.js";
  const PROGRAM_WASM = "quenpath.wasm";
  const PACK = "Graphics.paq";

  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const progress = document.getElementById("progress");
  const restart = document.getElementById("restart");

  // ?renderer=webgl or ?renderer=software picks the drawing path (SDL's
  // render driver) instead of the program's own choice.
  const RENDER_DRIVERS = { webgl: "opengles2", software: "software" };
  const renderer = RENDER_DRIVERS[new URLSearchParams(location.search).get("renderer")];

  // frames: how many frames the program ran, and the time its own code
  // took for them (the wasm work of a frame, drawing calls included).
  const page = (window.quenpath = {
    state: "loading", runs: 0, instance: null,
    frames: { count: 0, totalMs: 0, maxMs: 0 },
  });
  function frameDone(ms) {
    const f = page.frames;
    f.count += 1;
    f.totalMs += ms;
    if (ms > f.maxMs) f.maxMs = ms;
  }

  function show(text, { bar = null, error = false, button = false } = {}) {
    status.hidden = false;
    status.classList.toggle("error", error);
    message.textContent = text;
    progress.hidden = bar === null;
    if (bar !== null && bar >= 0) progress.value = bar;
    else progress.removeAttribute("value"); // no total known: an indefinite bar
    restart.hidden = !button;
  }

  function fail(text) {
    page.state = "error";
    show(text, { error: true });
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + " MB";
  }

  // Downloads of the program and the pack, side by side, with one progress
  // line for all of them. A total is known only when every server answer
  // says its length (a compressed answer's length is not what arrives).
  const downloads = [];
  function updateProgress() {
    // Downloads still arriving after another one failed must not hide
    // the failure.
    if (page.state !== "loading") return;
    const received = downloads.reduce((sum, d) => sum + d.received, 0);
    const known = downloads.every((d) => d.total > 0);
    const total = downloads.reduce((sum, d) => sum + d.total, 0);
    if (known && total > 0) {
      show(`Loading QuenPath… ${megabytes(Math.min(received, total))} of ${megabytes(total)}`,
           { bar: Math.min(received / total, 1) });
    } else {
      show(`Loading QuenPath… ${megabytes(received)}`, { bar: -1 });
    }
  }

  class DownloadError extends Error {}

  async function download(url, what) {
    const entry = { received: 0, total: 0 };
    downloads.push(entry);
    let response;
    try {
      response = await fetch(url, { cache: "no-cache" });
    } catch (e) {
      throw new DownloadError(`${what} (${url}) could not be downloaded: ${e.message}.`);
    }
    if (!response.ok) {
      throw new DownloadError(`${what} (${url}) could not be downloaded: the server answered ` +
                              `${response.status} ${response.statusText}.`.replace(" .", "."));
    }
    const length = Number(response.headers.get("Content-Length"));
    if (length > 0 && !response.headers.get("Content-Encoding")) entry.total = length;
    updateProgress();
    if (!response.body) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      entry.received = bytes.length;
      updateProgress();
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      let chunk;
      try {
        chunk = await reader.read();
      } catch (e) {
        throw new DownloadError(`${what} (${url}) stopped downloading: ${e.message}.`);
      }
      if (chunk.done) break;
      parts.push(chunk.value);
      entry.received += chunk.value.length;
      updateProgress();
    }
    const bytes = new Uint8Array(entry.received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // Runs the downloaded program script, which defines the factory QuenPath.
  function loadScript(bytes) {
    return new Promise((resolve, reject) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: "text/javascript" }));
      const script = document.createElement("script");
      script.src = url;
      script.onload = () => {
        URL.revokeObjectURL(url);
        if (typeof window.QuenPath === "function") resolve(window.QuenPath);
        else reject(new Error(`${PROGRAM_SCRIPT} did not define the program`));
      };
      script.onerror = () => reject(new Error(`${PROGRAM_SCRIPT} could not be run`));
      document.body.appendChild(script);
    });
  }

  let factory = null;
  let wasm = null;
  let pack = null;

  // A fresh canvas for every run: no WebGL context or listener of an earlier
  // run is left on it.
  function freshCanvas() {
    const old = document.getElementById("canvas");
    const canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    return canvas;
  }

  function ended() {
    page.state = "ended";
    page.instance = null;
    show("QuenPath has ended.", { button: true });
    restart.focus();
  }

  function start() {
    page.state = "running";
    page.runs += 1;
    status.hidden = true;
    const canvas = freshCanvas();
    const run = page.runs;
    factory({
      canvas,
      wasmBinary: wasm,
      // The pack lies beside the program, where the engine looks for it.
      preRun: [(module) => {
        module.FS.writeFile("/" + PACK, pack);
        if (renderer) module.ENV.SDL_RENDER_DRIVER = renderer;
      }],
      onFrame: frameDone,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // main is called below, through ccall: its frame loop waits for the
      // browser between frames (ASYNCIFY), and only an asynchronous call
      // learns when it has returned.
      noInitialRun: true,
      onExit: () => { if (run === page.runs && page.state === "running") ended(); },
      onAbort: (what) => {
        if (run === page.runs) {
          page.state = "error";
          show(`QuenPath stopped because of an internal error (${what}).`,
               { error: true, button: true });
        }
      },
    }).then((instance) => {
      if (run !== page.runs) return;
      page.instance = instance;
      instance.ccall("main", "number", [], [], { async: true }).then(() => {
        if (run === page.runs && page.state === "running") ended();
      });
    }, (e) => {
      if (run === page.runs) fail(`The program (${PROGRAM_WASM}) could not be started: ${e.message || e}.`);
    });
    canvas.focus();
  }

  restart.addEventListener("click", () => {
    if (page.state === "ended" || page.state === "error") start();
  });

  async function main() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      fail("This browser cannot run WebAssembly, which QuenPath needs. Please use a current " +
           "version of Firefox, Chrome, Edge or Safari with WebAssembly turned on.");
      return;
    }
    if (location.protocol === "file:") {
      fail("QuenPath must be opened through a web server; a page opened as a file cannot load " +
           "the program. From the source tree, `make serve-web` serves it.");
      return;
    }
    show("Loading QuenPath…", { bar: -1 });
    try {
      const [script, program, graphics] = await Promise.all([
        download(PROGRAM_SCRIPT, "The program"),
        download(PROGRAM_WASM, "The program"),
        download(PACK, "The graphics pack"),
      ]);
      wasm = program;
      pack = graphics;
      factory = await loadScript(script);
    } catch (e) {
      fail(e instanceof DownloadError ? e.message : `QuenPath could not be loaded: ${e.message}.`);
      return;
    }
    if (!WebAssembly.validate(wasm)) {
      fail(`The program (${PROGRAM_WASM}) is damaged: this browser cannot read it as WebAssembly.`);
      return;
    }
    start();
  }

  main();
})();
