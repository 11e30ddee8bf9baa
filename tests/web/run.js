// Runs one browser test case by name against a built site:
//
//   node tests/web/run.js SITE_DIR CASE
//
// with puppeteer-core and pngjs on NODE_PATH (CTest sets it to the build
// folder's web-test/node_modules). `--list` prints the case names.
"use strict";

const path = require("path");

const cases = Object.assign({}, require("./page_cases"), require("./program_cases"));

async function main() {
  const [site, name] = process.argv.slice(2);
  if (site === "--list") {
    console.log(Object.keys(cases).join("\n"));
    return 0;
  }
  if (!site || !name || !cases[name]) {
    console.error(`usage: node run.js SITE_DIR CASE   (cases: ${Object.keys(cases).join(", ")})`);
    return 2;
  }
  const started = Date.now();
  require("./harness").nameFailurePictures(path.join(
    process.env.QP_WEB_ARTIFACTS || require("os").tmpdir(), `quenpath-web-${name}`));
  await cases[name]({ site: path.resolve(site) });
  console.log(`${name}: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
