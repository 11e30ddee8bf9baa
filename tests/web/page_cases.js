// The page's own behaviour: what it says when the program or the graphics
// cannot be loaded, and its progress while they download.
"use strict";

const assert = require("assert");
const path = require("path");
const { startServer, launchBrowser, waitFor, openPage, pageState, picturesOnFailure } =
  require("./harness");

// Opens the site with the given file replacements and runs `body` with the
// page; everything started is stopped again, whatever happens.
async function withPage(site, { replace = {}, beforeLoad = null, url = null } = {}, body) {
  const server = await startServer(site, replace);
  const browser = await launchBrowser();
  try {
    const { page, record } = await openPage(browser, { beforeLoad });
    await page.goto(url || server.url);
    await picturesOnFailure(() => body({ page, record, server }));
  } finally {
    await browser.close();
    await server.close();
  }
}

// The page ends in its error state with a message matching `expected`.
async function expectError(page, expected) {
  const seen = await waitFor("the page's error message", async () => {
    const s = await pageState(page);
    return s.state === "error" && s;
  });
  assert.match(seen.message, expected);
}

// A load failure, its cause, and the sentence the page must show for it.
const LOAD_FAILURES = {
  no_webassembly: {
    beforeLoad: () => { delete window.WebAssembly; },
    expected: /This browser cannot run WebAssembly, which QuenPath needs\./,
  },
  missing_program: {
    replace: { "quenpath.wasm": { status: 404 } },
    expected: /The program \(quenpath\.wasm\) could not be downloaded: the server answered 404/,
  },
  missing_program_script: {
    replace: { "quenpath.js": { status: 500 } },
    expected: /The program \(quenpath\.js\) could not be downloaded: the server answered 500/,
  },
  damaged_program: {
    replace: { "quenpath.wasm": { body: Buffer.from("<html>not a program</html>") } },
    expected: /The program \(quenpath\.wasm\) is damaged/,
  },
  missing_pack: {
    replace: { "Graphics.paq": { status: 404 } },
    expected: /The graphics pack \(Graphics\.paq\) could not be downloaded: the server answered 404/,
  },
};

const cases = {};
for (const [name, failure] of Object.entries(LOAD_FAILURES)) {
  cases[`load_failure_${name}`] = ({ site }) => withPage(site, failure, async ({ page, record }) => {
    await expectError(page, failure.expected);
    // The message is the page's; the canvas never starts a program.
    assert.strictEqual((await page.evaluate(() => window.quenpath.runs)), 0);
    assert.deepStrictEqual(record.dialogs, []);
  });
}

// Opened as a file, the page says that it needs a web server.
cases.load_failure_file_url = ({ site }) =>
  withPage(site, { url: "file://" + path.join(site, "index.html") }, async ({ page }) => {
    await expectError(page, /must be opened through a web server/);
  });

// While the files arrive slowly the page shows how much has arrived of how
// much, and the bar moves.
cases.load_progress = ({ site }) => {
  const slow = { chunks: 8, delayMs: 150 };
  const replace = { "quenpath.wasm": slow, "Graphics.paq": slow };
  return withPage(site, { replace }, async ({ page }) => {
    const seen = [];
    await waitFor("a progress value between 0 and 1 with the amount loaded", async () => {
      const p = await page.evaluate(() => ({
        value: document.getElementById("progress").hasAttribute("value") ?
               document.getElementById("progress").value : null,
        hidden: document.getElementById("progress").hidden,
        message: document.getElementById("message").textContent,
      }));
      if (!p.hidden && p.value !== null) seen.push(p.value);
      return p.value > 0 && p.value < 1 && /Loading QuenPath… [\d.]+ MB of [\d.]+ MB/.test(p.message);
    }, { everyMs: 20 });
    await waitFor("the bar to move on", async () => {
      const value = await page.evaluate(() => document.getElementById("progress").value);
      return value > Math.min(...seen);
    }, { everyMs: 20 });
  });
};

module.exports = cases;
