// QuenPath itself in the browser: the start frame, the mouse and the keys,
// the house limit's dialog, the links, a damaged pack, Ouit and a new start,
// on both drawing paths. Everything waits for what it expects to see (a
// pixel, a dialog, a state of the page), never for a guessed time.
"use strict";

const assert = require("assert");
const { waitFor, pageState } = require("./harness");
const { WIDTH, SITE_URL, ENGINE_SITE_URL, isRoof, isGrey, isLabel, isBrightTour, isFaintTour,
        isLogo, frame, withProgram, framesRun, waitForStartFrame, placeHouse, clickUntil } =
  require("./program");

function noErrors(record) {
  assert.deepStrictEqual(record.errors, [], "the console shows errors");
}

// The renderer line the engine logs.
function rendererLine(record) {
  return record.console.find((line) => /Renderer: /.test(line)) || "";
}

const cases = {};

// The start frame on each drawing path, and the page around it.
const PATHS = {
  webgl: { renderer: "webgl", expect: /Renderer: opengles2/ },
  software: { renderer: "software", expect: /Renderer: software \(CPU frame buffer\)/ },
  // No WebGL in the browser at all: the CPU frame buffer takes over.
  no_webgl: { renderer: null, webgl: false, expect: /Renderer: software \(CPU frame buffer\)/ },
};
for (const [name, path] of Object.entries(PATHS)) {
  cases[`start_frame_${name}`] = async ({ site }) => {
    await withProgram(site, path, async (p) => {
      const f = await waitForStartFrame(p.page);
      assert.strictEqual(await p.page.title(), "QuenPath - Pelmora");
      assert.ok(f.count([290, 370, 700, 560], isLogo) > 200, "the logo is not drawn");
      assert.ok(f.count([1050, 930, 1110, 950], isGrey) > 10, "Ouit is not drawn");
      assert.match(rendererLine(p.record), path.expect);
      // The frame loop goes on.
      const before = await framesRun(p.page);
      await waitFor("more frames", async () => (await framesRun(p.page)) > before + 10);
      noErrors(p.record);
    });
  };
}

// Clicks place houses where they were clicked, on a canvas scaled down to a
// small window; a right click deletes one; the canvas opens no context menu.
cases.mouse_places_and_deletes_houses = async ({ site }) => {
  await withProgram(site, { viewport: [900, 760] }, async (p) => {
    await waitForStartFrame(p.page);
    const box = await (await p.page.$("#canvas")).boundingBox();
    assert.ok(box.width < 0.8 * WIDTH, `the canvas is not scaled down (${box.width} px wide)`);
    const spots = [[100, 120], [700, 300], [400, 800]];
    for (const [x, y] of spots) await placeHouse(p, x, y);
    let f = await frame(p.page);
    for (const [x, y] of spots) {
      assert.ok(f.count([x - 14, y - 16, x + 14, y + 14], isRoof) > 15, `no house at (${x}, ${y})`);
    }
    // Nothing between them.
    assert.strictEqual(f.count([200, 500, 300, 600], isRoof), 0);

    await p.page.evaluate(() => {
      window.contextMenuPrevented = null;
      window.addEventListener("contextmenu", (e) => { window.contextMenuPrevented = e.defaultPrevented; });
  });
  const [x, y] = spots[1];
  await p.press(x, y, "right");
  try {
    await waitFor("the house under a right click to go", async () =>
      (await frame(p.page)).count([x - 14, y - 16, x + 14, y + 14], isRoof) === 0);
  } finally {
    await p.release("right");
  }
  assert.strictEqual(await p.page.evaluate(() => window.contextMenuPrevented), true,
                     "the canvas let the browser's context menu open");
  f = await frame(p.page);
  assert.ok(f.count([85, 100, 115, 135], isRoof) > 15, "the other houses went too");
  noErrors(p.record);
  });
};

// Holding F evolves the tours until the list holds more than the first 15
// candidates: F by what the key says, and F by its place under a layout
// whose key there says something else.
const F_KEYS = {
  latin: { key: "f", code: "KeyF", keyCode: 70 },
  other_layout: { key: "а", code: "KeyF", keyCode: 0 },  // Cyrillic a on F's key
};
for (const [name, key] of Object.entries(F_KEYS)) {
  cases[`f_held_fills_the_list_${name}`] = async ({ site }) => {
    await withProgram(site, {}, async (p) => {
      await waitForStartFrame(p.page);
      for (const [x, y] of [[200, 200], [600, 250], [500, 700], [150, 650], [800, 500]]) {
        await placeHouse(p, x, y);
      }
      const rowsBelowTheFirst15 = [962, 300, 1110, 700];
      assert.strictEqual((await frame(p.page)).count(rowsBelowTheFirst15, isLabel), 0);
      const cdp = await p.page.createCDPSession();
      const send = (type) => cdp.send("Input.dispatchKeyEvent", {
        type, key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode,
        nativeVirtualKeyCode: key.keyCode, text: type === "keyDown" ? key.key : undefined,
    });
    await send("keyDown");
    try {
      await waitFor("the candidate list to grow past 15 labels", async () =>
        (await frame(p.page)).count(rowsBelowTheFirst15, isLabel) > 300, { timeoutMs: 60000 });
    } finally {
      await send("keyUp");
    }
    noErrors(p.record);
    });
  };
}

// Resting the mouse on a label draws that candidate's tour alone: the faint
// lines of all tours give way to one bright tour. On both drawing paths.
for (const renderer of ["webgl", "software"]) {
  cases[`hover_label_draws_one_tour_${renderer}`] = async ({ site }) => {
    // The canvas at its own size: every line is one pixel of its own colour.
    await withProgram(site, { viewport: [1200, 1040], renderer }, async (p) => {
      await waitForStartFrame(p.page);
      const houses = [[150, 150], [800, 180], [700, 800], [200, 700], [450, 420]];
      for (const [x, y] of houses) await placeHouse(p, x, y);
      const map = [0, 0, 955, 930];
      const nearHouses = houses.map(([x, y]) => [x - 20, y - 22, x + 20, y + 20]);
      const box = await (await p.page.$("#canvas")).boundingBox();
      assert.strictEqual(box.width, WIDTH, "the canvas is not at its own size");
      await p.move(480, 300);  // off every label
      const tours = async () => {
        const f = await frame(p.page);
        return { faint: f.count(map, isFaintTour, nearHouses), bright: f.count(map, isBrightTour, nearHouses) };
      };
      await waitFor("the faint tours of all candidates", async () => {
        const seen = await tours();
        return { done: seen.faint > 500 && seen.bright === 0, seen };
    });
    await p.move(1000, 6);  // the first label
    await waitFor("one bright tour and no faint ones", async () => {
      const seen = await tours();
      return { done: seen.bright > 300 && seen.faint < 50, seen };
    });
    noErrors(p.record);
    });
  };
}

// The 201st house raises the browser's dialog once; after it is accepted
// the program goes on. The button stays down through the dialog, as a
// browser swallows the release that closed it.
cases.house_limit_dialog = async ({ site }) => {
  await withProgram(site, { holdDialogs: true }, async (p) => {
    await waitForStartFrame(p.page);
    const spots = [];
    for (let row = 0; row < 14; row++) {
      for (let col = 0; col < 15; col++) spots.push([30 + col * 62, 30 + row * 64]);
    }
    await p.press(...spots[0]);
    for (let i = 0; i < 200; i++) {
      const [x, y] = spots[i];
      await p.move(x, y);
      await waitFor(`house ${i + 1} at (${x}, ${y})`, async () =>
        (await frame(p.page)).count([x - 14, y - 16, x + 14, y + 14], isRoof) > 15);
    }
    assert.deepStrictEqual(p.record.dialogs, [], "a dialog before the 201st house");
    const [x, y] = spots[200];
    await p.move(x, y);
    await waitFor("the house-limit dialog", async () => p.record.dialogs.length > 0);
    const first = p.record.dialogs[0];
    assert.strictEqual(first.type, "alert");
    assert.match(first.message, /Maximum number of buildings\./);
    await first.dialog.accept();
    const after = await framesRun(p.page);
    await waitFor("frames after the dialog", async () => (await framesRun(p.page)) > after + 50);
    assert.strictEqual(p.record.dialogs.length, 1, "the dialog came back with no new click");
    await p.release();
    assert.strictEqual((await frame(p.page)).count([x - 14, y - 16, x + 14, y + 14], isRoof), 0,
                       "a 201st house was placed");
    noErrors(p.record);
  });
};

// A damaged pack: the program says "Can't load graphics." in the browser's
// dialog and ends.
cases.damaged_pack = async ({ site }) => {
  const damaged = Buffer.from("PK\u0003\u0004 this is not the graphics pack".padEnd(4096, "x"));
  await withProgram(site, { replace: { "Graphics.paq": { body: damaged } } }, async (p) => {
    await waitFor("the dialog", async () => p.record.dialogs.length > 0);
    assert.strictEqual(p.record.dialogs[0].type, "alert");
    assert.match(p.record.dialogs[0].message, /Can't load graphics\./);
    const seen = await waitFor("the end of the program", async () => {
      const s = await pageState(p.page);
      return s.state === "ended" && s;
    });
    assert.strictEqual(seen.message, "QuenPath has ended.");
    noErrors(p.record);
  });
};

// Each link opens its address in a new browser target.
const LINKS = {
  site: { at: [60, 950], url: SITE_URL },
  engine_site: { at: [910, 950], url: ENGINE_SITE_URL },
};
for (const [name, link] of Object.entries(LINKS)) {
  cases[`link_${name}_opens_new_target`] = async ({ site }) => {
    await withProgram(site, {}, async (p) => {
      await waitForStartFrame(p.page);
      await p.press(...link.at);
      await waitFor(`a new target for ${link.url}`, async () =>
        p.targets.some((t) => t.url() === link.url));
      await p.release();
      assert.strictEqual(p.page.url().startsWith("http://127.0.0.1:"), true,
                         "the program's own page navigated away");
      noErrors(p.record);
    });
  };
}

// Ouit ends the program: the page says so and its button starts it again.
cases.ouit_and_start_again = async ({ site }) => {
  await withProgram(site, {}, async (p) => {
    await waitForStartFrame(p.page);
    await placeHouse(p, 300, 300);
    const seen = await clickUntil(p, 1080, 940, "the end of the program", async () => {
      const s = await pageState(p.page);
      return s.state === "ended" && s;
    });
    assert.strictEqual(seen.message, "QuenPath has ended.");
    assert.strictEqual(seen.restart, true);
    assert.ok(await p.page.$("#canvas"), "the canvas is gone");
    await p.page.click("#restart");
    const f = await waitForStartFrame(p.page);
    assert.strictEqual(await p.page.evaluate(() => window.quenpath.runs), 2);
    // A new run: the house of the first is gone, the logo is back.
    assert.strictEqual(f.count([286, 284, 314, 314], isRoof), 0);
    assert.ok(f.count([290, 370, 700, 560], isLogo) > 200, "the logo is not drawn");
    noErrors(p.record);
  });
};

module.exports = cases;
