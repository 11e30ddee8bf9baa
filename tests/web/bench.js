// The full-load frame in headless Chromium, on both drawing paths: 200
// houses, the population grown to 45 candidates, F held.
//
//   node tests/web/bench.js SITE_DIR [--seconds N] [--json FILE]
//
// (make bench-web). For each path it reports, per frame:
//   own      the program's own time: the wasm work of a frame as the page
//            measures it (the frame's input, update, render and the
//            drawing calls it makes);
//   gl       the part of it spent inside WebGL calls (the page times every
//            call of the context); in this browser SwiftShader draws on the
//            CPU, and calls that must wait for it wait here;
//   outside  own minus gl: the program's work outside the GL driver;
//   whole    wall time from one frame to the next.
// It fails when the WebGL path's `outside` is over its budget.
"use strict";

const fs = require("fs");
const { waitFor } = require("./harness");
const { frame, isLabel, openProgram, waitForStartFrame, placeHouse } = require("./program");

const BUDGET_OUTSIDE_GL_MS = 4;

// Times every call on WebGL contexts, before the page's scripts run.
function timeWebGlCalls() {
  window.glTime = { ms: 0, calls: 0 };
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!context) continue;
    for (const name of Object.getOwnPropertyNames(context.prototype)) {
      const d = Object.getOwnPropertyDescriptor(context.prototype, name);
      if (typeof d.value !== "function" || name === "constructor") continue;
      const call = d.value;
      context.prototype[name] = function (...args) {
        const start = performance.now();
        try {
          return call.apply(this, args);
        } finally {
          window.glTime.ms += performance.now() - start;
          window.glTime.calls += 1;
        }
      };
    }
  }
}

async function measure(site, renderer, seconds) {
  const p = await openProgram(site, { renderer, beforeLoad: timeWebGlCalls });
  try {
    await waitForStartFrame(p.page);
    const path = p.record.console.find((l) => /Renderer: /.test(l)) || "";
    // 200 houses on a grid 62 x 64 apart, the button held throughout.
    const spots = [];
    for (let row = 0; row < 14; row++) {
      for (let col = 0; col < 15; col++) spots.push([30 + col * 62, 30 + row * 64]);
    }
    const placing = Date.now();
    for (const [x, y] of spots.slice(0, 200)) await placeHouse(p, x, y);
    const placedIn = (Date.now() - placing) / 1000;
    // F held until the list holds 45 labels (the 45th row lies at y 704..720).
    await p.page.keyboard.down("KeyF");
    await waitFor("45 candidates", async () =>
      (await frame(p.page)).count([962, 706, 1110, 718], isLabel) > 30, { timeoutMs: 300000 });
    // Let the evolution run on a little, then measure with F still held.
    const sample = () => p.page.evaluate(() => ({
      frames: window.quenpath.frames.count, ownMs: window.quenpath.frames.totalMs,
      glMs: window.glTime.ms, glCalls: window.glTime.calls, at: performance.now(),
    }));
    const first = await sample();
    await waitFor("frames to measure", async () =>
      (await sample()).at - first.at > seconds * 1000 && (await sample()).frames - first.frames >= 20,
      { timeoutMs: (seconds + 300) * 1000, everyMs: 500 });
    const last = await sample();
    await p.page.keyboard.up("KeyF");
    const frames = last.frames - first.frames;
    const own = (last.ownMs - first.ownMs) / frames;
    const gl = (last.glMs - first.glMs) / frames;
    return {
      renderer, path: path.replace(/^\w+: /, ""), frames, placedIn,
      ownMs: own, glMs: gl, outsideGlMs: own - gl,
      glCallsPerFrame: (last.glCalls - first.glCalls) / frames,
      wholeMs: (last.at - first.at) / frames,
    };
  } finally {
    await p.close();
  }
}

async function main() {
  const args = process.argv.slice(2);
  const site = args[0];
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const seconds = Number(option("--seconds", 10));
  const jsonFile = option("--json", null);
  if (!site) throw new Error("usage: node bench.js SITE_DIR [--seconds N] [--json FILE]");

  const results = [];
  for (const renderer of ["webgl", "software"]) {
    console.log(`bench-web: ${renderer}: placing 200 houses, growing 45 candidates, F held ...`);
    results.push(await measure(site, renderer, seconds));
  }
  const f = (v) => v.toFixed(2).padStart(8);
  console.log("\npath       frames     own ms      gl ms   outside ms   whole ms   (per frame)");
  for (const r of results) {
    console.log(`${r.renderer.padEnd(9)} ${String(r.frames).padStart(7)} ${f(r.ownMs)}   ${f(r.glMs)}` +
                `   ${f(r.outsideGlMs)}   ${f(r.wholeMs)}   ${r.path}`);
  }
  if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify({ results }, null, 2) + "\n");
  const webgl = results.find((r) => r.renderer === "webgl");
  if (webgl.outsideGlMs > BUDGET_OUTSIDE_GL_MS) {
    console.error(`bench-web: the WebGL path's own time outside GL is ${webgl.outsideGlMs.toFixed(2)} ms` +
                  ` per frame, over its budget of ${BUDGET_OUTSIDE_GL_MS} ms`);
    return 1;
  }
  console.log(`bench-web: budget met: ${webgl.outsideGlMs.toFixed(2)} ms <= ${BUDGET_OUTSIDE_GL_MS} ms`);
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
