// Driving QuenPath in the browser, for the browser tests and the frame
// benchmark: opening the program on the built site, the mouse and keys in
// the program's logical pixels, reading the canvas back, placing houses.
"use strict";

const { startServer, launchBrowser, waitFor, openPage, pageState, canvasPixels,
        picturesOnFailure } = require("./harness");

const WIDTH = 1200;   // the program's logical drawing area
const HEIGHT = 960;
const SITE_URL = "https://www.pelmora.org/";
const ENGINE_SITE_URL = "http://hge.relishgames.com/";

// What the program draws, as colour tests on [r, g, b].
const isRoof = ([r, g, b]) => r > 170 && g > 40 && g < 120 && b < 100 && r - g > 80; // a house
const isText = ([r, g, b]) => r > 120 && g > 120 && b > 120;                        // white
const isGrey = ([r, g, b]) => r > 50 && Math.abs(r - g) < 12 && Math.abs(g - b) < 12;  // buttons
const isLabel = ([r, g, b]) => r > 70 && g > 70 && b < 60;                          // olive, yellow
const isBrightTour = ([r, g, b]) => (r > 200 && g > 200 && b < 80) || (r < 80 && g > 200 && b > 200);
const isFaintTour = ([r, g, b]) => r > 6 && g > 6 && b < 6 && r < 190 && Math.abs(r - g) < 12;
const isLogo = ([r, g, b]) => b > 150 && g > 120 && r < 120;                        // the cyan ring

// A screenshot of the canvas, read in the program's logical pixels.
async function frame(page) {
  const shot = await canvasPixels(page);
  const sx = shot.width / WIDTH;
  const sy = shot.height / HEIGHT;
  const pixel = (x, y) => {
    const px = Math.min(shot.width - 1, Math.max(0, Math.round(x * sx)));
    const py = Math.min(shot.height - 1, Math.max(0, Math.round(y * sy)));
    const i = (py * shot.width + px) * 4;
    return [shot.data[i], shot.data[i + 1], shot.data[i + 2]];
  };
  // How many screenshot pixels inside the logical rectangle pass the test,
  // leaving out the rectangles in `except`.
  const count = ([x1, y1, x2, y2], test, except = []) => {
    let n = 0;
    for (let py = Math.floor(y1 * sy); py < Math.ceil(y2 * sy); py++) {
      for (let px = Math.floor(x1 * sx); px < Math.ceil(x2 * sx); px++) {
        const x = px / sx, y = py / sy;
        if (except.some(([a, b, c, d]) => x >= a && x < c && y >= b && y < d)) continue;
        const i = (py * shot.width + px) * 4;
        if (test([shot.data[i], shot.data[i + 1], shot.data[i + 2]])) n++;
      }
    }
    return n;
  };
  return { pixel, count };
}

// Opens the program on the site and waits for its first frames. `renderer`
// picks the drawing path ("webgl", "software", or none for the page's own
// choice); `viewport` sets the window the canvas is scaled into.
async function openProgram(site, { renderer = null, viewport = [1280, 1100], replace = {},
                                   webgl = true, holdDialogs = false, beforeLoad = null } = {}) {
  const server = await startServer(site, replace);
  const browser = await launchBrowser({ webgl });
  const targets = [];
  browser.on("targetcreated", (t) => targets.push(t));
  try {
    const { page, record } = await openPage(browser, { width: viewport[0], height: viewport[1],
                                                       holdDialogs, beforeLoad });
    await page.goto(server.url + (renderer ? `?renderer=${renderer}` : ""));
    const close = async () => { await browser.close(); await server.close(); };
    return { page, record, browser, targets, close, ...input(page) };
  } catch (e) {
    await browser.close();
    await server.close();
    throw e;
  }
}

// Opens the program, runs `body` with it, and closes everything again;
// pictures of the page are kept when the body fails.
async function withProgram(site, options, body) {
  const p = await openProgram(site, options);
  try {
    await picturesOnFailure(() => body(p));
  } finally {
    await p.close();
  }
}

// Mouse and keys in logical coordinates of the canvas, as it is scaled now.
function input(page) {
  const toPage = async (x, y) => {
    const box = await (await page.$("#canvas")).boundingBox();
    return [box.x + (x + 0.5) * box.width / WIDTH, box.y + (y + 0.5) * box.height / HEIGHT];
  };
  // SDL 2.26 in the browser takes a press at the last move's position, so
  // every press is preceded by a move.
  const move = async (x, y) => page.mouse.move(...(await toPage(x, y)));
  const press = async (x, y, button = "left") => {
    await move(x, y);
    await page.mouse.down({ button });
  };
  const release = (button = "left") => page.mouse.up({ button });
  return { toPage, move, press, release };
}

// Frames the program has run (the page counts them).
const framesRun = (page) => page.evaluate(() => window.quenpath.frames.count);

// Waits until the program has drawn its start frame: the SYSTEM panel and
// the candidate list.
async function waitForStartFrame(page) {
  await waitFor("the program to run", async () => (await pageState(page)).state === "running");
  return waitFor("the SYSTEM panel and the candidate labels", async () => {
    const f = await frame(page);
    const system = f.count([1040, 830, 1120, 850], isText);   // "SYSTEM"
    const labels = f.count([962, 0, 1110, 240], isLabel);     // 15 labels
    return system > 20 && labels > 300 && f;
  });
}

// Clicks (x, y) until `done` (an async test) holds: each press and each
// release lasts two frames of the program, and a click that fell inside the
// program's input hold-off is made again.
async function clickUntil(p, x, y, what, done) {
  const twoFrames = async () => {
    const from = await framesRun(p.page);
    await waitFor("two frames", async () =>
      (await p.page.evaluate(() => window.quenpath.state)) !== "running" ||
      (await framesRun(p.page)) >= from + 2);
  };
  return waitFor(what, async () => {
    await p.press(x, y);
    await twoFrames();
    await p.release();
    await twoFrames();
    return done();
  });
}

// Holds the left button at (x, y) until a house is drawn there.
async function placeHouse(p, x, y) {
  await p.press(x, y);
  try {
    await waitFor(`a house at (${x}, ${y})`, async () =>
      (await frame(p.page)).count([x - 14, y - 16, x + 14, y + 14], isRoof) > 15);
  } finally {
    await p.release();
  }
}


module.exports = { WIDTH, HEIGHT, SITE_URL, ENGINE_SITE_URL, isRoof, isText, isGrey, isLabel,
                   isBrightTour, isFaintTour, isLogo, frame, openProgram, withProgram, framesRun,
                   waitForStartFrame, placeHouse, clickUntil };
