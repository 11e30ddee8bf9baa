// What the browser tests share: a static server for the built site on
// 127.0.0.1 (with per-test replacements of its files), Debian's headless
// Chromium driven through puppeteer-core, and waiting on conditions.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
// puppeteer-core and pngjs are loaded when first used, so that listing the
// cases needs neither.

const CHROMIUM = process.env.QP_CHROMIUM || "/usr/bin/chromium";

// Only a type per file: the site must work on any static host, so no
// header it could need (not even application/wasm) is sent.
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css" };

// Serves `siteDir`. `replace` maps a file name to what to answer instead:
// { status } for an error, { body } for other bytes, { chunks, delayMs } to
// send the file slowly. Returns { url, requests, close }.
function startServer(siteDir, replace = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") ||
                 "index.html";
    requests.push(name);
    const rule = replace[name] || {};
    if (rule.status) {
      res.writeHead(rule.status, { "Content-Type": "text/plain" });
      res.end(`${rule.status}\n`);
      return;
    }
    const file = path.join(siteDir, name);
    if (!rule.body && (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file))) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    const body = rule.body || fs.readFileSync(file);
    const type = TYPES[path.extname(name)] || "application/octet-stream";
    res.writeHead(200, { "Content-Type": type, "Content-Length": body.length,
                         "Cache-Control": "no-store" });
    if (!rule.chunks) {
      res.end(body);
      return;
    }
    // Slowly, in pieces, for the progress display.
    const size = Math.ceil(body.length / rule.chunks);
    let at = 0;
    const next = () => {
      if (at >= body.length) return res.end();
      res.write(body.subarray(at, at + size));
      at += size;
      setTimeout(next, rule.delayMs || 100);
    };
    next();
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

// Debian's Chromium, headless, with WebGL2 on SwiftShader, in a profile of
// its own. Without the background-networking flags Chromium keeps trying
// connections this machine's closed network refuses.
async function launchBrowser({ webgl = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qp-chromium-"));
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--disable-features=Translate",
                "--autoplay-policy=no-user-gesture-required",
                // Pages the program opens (its links) are recorded, never
                // fetched: no name is looked up beyond this machine.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"];
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  if (webgl) args.push("--use-angle=swiftshader", "--enable-unsafe-swiftshader");
  else args.push("--disable-webgl", "--disable-3d-apis");
  const browser = await require("puppeteer-core").launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile, args,
    defaultViewport: null, protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

// Polls `probe` (an async function) until it returns a truthy value, which
// is returned; fails after `timeoutMs` saying what was awaited and what the
// last probe saw. A probe may return { done, seen } to show what it saw.
async function waitFor(what, probe, { timeoutMs = 30000, everyMs = 50 } = {}) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last && typeof last === "object" && "done" in last) {
      if (last.done) return last.seen;
      last = last.seen;
    } else if (last) {
      return last;
    }
    if (Date.now() > end) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}` +
                      (last === undefined ? "" : ` (last seen: ${JSON.stringify(last)})`));
    }
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

// A page with its console errors, uncaught exceptions and dialogs recorded.
// Dialogs are accepted once recorded unless `holdDialogs` is set.
async function openPage(browser, { width = 1280, height = 1100, holdDialogs = false,
                                   beforeLoad = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  const record = { errors: [], console: [], dialogs: [] };
  page.on("console", (m) => {
    record.console.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") record.errors.push(m.text());
  });
  page.on("pageerror", (e) => record.errors.push(`uncaught: ${e.message}`));
  page.on("dialog", async (d) => {
    record.dialogs.push({ type: d.type(), message: d.message(), dialog: d });
    if (!holdDialogs) await d.accept();
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  openPages.push(page);
  return { page, record };
}

// Pages opened so far, for pictures of them when a case fails.
const openPages = [];
let picturePrefix = null;
function nameFailurePictures(prefix) {
  picturePrefix = prefix;
}
// Runs `body`; if it fails, saves a picture of every page still open (named
// after the case, printed) before the failure goes on.
async function picturesOnFailure(body) {
  try {
    return await body();
  } catch (e) {
    if (picturePrefix) {
      for (const [i, page] of openPages.entries()) {
        const file = `${picturePrefix}-${i}.png`;
        try {
          await page.screenshot({ path: file });
          console.error(`picture of page ${i}: ${file}`);
        } catch {
          // that page is closed already
        }
      }
    }
    throw e;
  }
}

// The page's state and message (window.quenpath, #message).
function pageState(page) {
  return page.evaluate(() => ({
    state: window.quenpath ? window.quenpath.state : null,
    message: document.getElementById("status").hidden ? "" :
             document.getElementById("message").textContent,
    restart: !document.getElementById("restart").hidden,
  }));
}

// The canvas as shown, decoded: { width, height, data (RGBA), box }.
async function canvasPixels(page) {
  const canvas = await page.$("#canvas");
  const box = await canvas.boundingBox();
  const png = await page.screenshot({ clip: box, type: "png", captureBeyondViewport: false });
  const image = require("pngjs").PNG.sync.read(Buffer.from(png));
  return { width: image.width, height: image.height, data: image.data, box };
}

module.exports = { startServer, launchBrowser, waitFor, openPage, pageState, canvasPixels,
                   nameFailurePictures, picturesOnFailure };
