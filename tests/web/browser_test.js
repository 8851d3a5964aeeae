#!/usr/bin/env node
// The web build in a phone-sized touch viewport of headless Chromium, played as a player
// would: wait for the menu, tap play, drag and see the truck follow, look at a screenshot,
// drive to the level's end, reload and find the progress kept. Any error the page logs
// fails the run.
//
//   node tests/web/browser_test.js SITE_DIR [--screenshot PNG] [--report FILE]
// (--screenshot writes the drive to PNG and the menu beside it, as NAME-menu.png)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const site = path.resolve(args[0] || 'build/web');
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const screenshotPath = option('--screenshot');
const reportPath = option('--report');
const chromiumPath = process.env.BLOCKHAUL_CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 360, height: 640 };
const deviceScaleFactor = 3;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
  return ok;
}

async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._blockhaul_probe || !Module.calledRun) return null;
    return JSON.parse(Module.UTF8ToString(Module._blockhaul_probe()));
  });
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await probe(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; the page last showed ${JSON.stringify(last)}`);
}

// Drawing-buffer pixels (origin bottom left) to page coordinates on the canvas.
async function toPage(page, state, at) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + at[0] * box.width / state.width, y: box.y + (state.height - at[1]) * box.height / state.height };
}

async function main() {
  for (const needed of [chromiumPath, path.join(site, 'index.html'), path.join(site, 'app.wasm')]) {
    if (!fs.existsSync(needed)) {
      console.error(`browser test: ${needed} is missing (run scripts/install-deps.sh and ./web.sh)`);
      console.log('0 passed, 1 failed');
      process.exit(1);
    }
  }
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({ viewport, deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.BLOCKHAUL_WEB_VERBOSE) console.log(`[page ${m.type()}] ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
  const cdp = await context.newCDPSession(page);
  const report = {};

  try {
    // --- first visit: a fresh player ---
    const started = Date.now();
    await page.goto(url);
    let state = await waitFor(page, 'the menu', (s) => s.menu, 60);
    report.loadToMenuMs = Date.now() - started;
    report.firstFrameMs = await page.evaluate(() => Math.round(window.blockhaulShownAt || -1));
    report.framesToMenu = state.frames;
    check(true, `menu shown ${report.loadToMenuMs} ms after the page was opened`);
    check(await page.locator('#loading.done').count() === 1, 'the loading screen has gone once the game draws');
    check(state.width === viewport.width * deviceScaleFactor && state.height === viewport.height * deviceScaleFactor,
      `the canvas draws at the screen's pixel density (${state.width}x${state.height})`);
    check(state.levelText === 'LEVEL 1', `a fresh player's menu names level 1 (${state.levelText})`);

    // Frames a second of the running page, from the game's own frame count.
    const f0 = state.frames, t0 = Date.now();
    await page.waitForTimeout(2000);
    state = await probe(page);
    report.menuFps = Math.round(((state.frames - f0) * 1000 / (Date.now() - t0)) * 10) / 10;

    // A phone holds sound back until the player touches the page. Headless Chromium lets
    // it play at once, so the page's sound is put where a phone has it before the tap.
    const silent = await page.evaluate(async () => {
      if (typeof AL === 'undefined') return [];
      const contexts = Object.values(AL.contexts).map((c) => c.audioCtx);
      await Promise.all(contexts.map((c) => c.suspend()));
      return contexts.map((c) => c.state);
    });
    check(silent.length > 0 && silent.every((x) => x === 'suspended'), `sound is held back before the first touch (${silent.join(', ') || 'no sound context'})`);
    if (screenshotPath) await page.screenshot({ path: screenshotPath.replace(/(\.png)?$/, '-menu.png') });
    // Tap play where the button is drawn.
    const play = await toPage(page, state, state.play);
    await page.touchscreen.tap(play.x, play.y);
    state = await waitFor(page, 'the attempt to start', (s) => !s.menu && s.truck, 10);
    check(true, 'the play button starts the level');
    // The browser holds sound back until a touch; the first one lets it play.
    const sound = await page.evaluate(async () => {
      for (let i = 0; i < 40; i++) {
        const states = typeof AL === 'undefined' ? [] : Object.values(AL.contexts).map((c) => c.audioCtx.state);
        if (states.length && states.every((x) => x === 'running')) return states;
        await new Promise((r) => setTimeout(r, 50));
      }
      return typeof AL === 'undefined' ? [] : Object.values(AL.contexts).map((c) => c.audioCtx.state);
    });
    check(sound.length > 0 && sound.every((x) => x === 'running'), `sound plays from the first touch on (${sound.join(', ') || 'no sound context'})`);

    // Drag a finger to the right: the truck follows it across the screen.
    await page.waitForTimeout(500);
    const before = await probe(page);
    const from = { x: viewport.width * 0.5, y: viewport.height * 0.75 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
    for (let i = 1; i <= 12; i++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from.x + i * 8, y: from.y, id: 1 }] });
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(300);
    const during = await probe(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check(during.offset > before.offset + 0.05,
      `the truck moves right on the road with the finger (offset ${before.offset} -> ${during.offset}, ` +
      `screen x ${before.truck[0]} -> ${during.truck[0]})`);

    // What the player sees is a drawn road and truck, not an empty page: most of the
    // screenshot is off its most common colour, in many colours.
    const shot = await page.screenshot({ path: screenshotPath });
    const share = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 16) {
        const key = (d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const most = Math.max(...counts.values());
      return { share: 1 - most / (d.length / 16), colours: counts.size };
    }, shot.toString('base64'));
    check(share.share > 0.2 && share.colours > 20,
      `the screenshot shows a drawn scene (${Math.round(share.share * 100)}% off the main colour, ${share.colours} colours)`);

    // Frames a second while driving.
    const g0 = (await probe(page)).frames, u0 = Date.now();
    await page.waitForTimeout(2000);
    report.playFps = Math.round((((await probe(page)).frames - g0) * 1000 / (Date.now() - u0)) * 10) / 10;

    // The road ends at the finish; the attempt completes and its outcome is stored.
    state = await waitFor(page, 'the level to end', (s) => s.status !== undefined && s.status !== 0, 180);
    check(state.status === 1, `the level ends as won (status ${state.status})`);
    await page.waitForFunction(() => {
      const s = Module.blockhaulSaves;
      return s && s.requested > 0 && !s.busy && s.synced === s.requested;
    }, null, { timeout: 10000 });
    const saves = await page.evaluate(() => Module.blockhaulSaves);
    check(saves.failures === 0, `every write reached the browser's storage (${saves.synced} stored)`);

    // --- second visit: the progress is there ---
    await page.reload();
    state = await waitFor(page, 'the menu after the reload', (s) => s.menu, 60);
    check(state.levelText === 'LEVEL 2', `after a reload the menu goes on at level 2 (${state.levelText})`);
  } catch (e) {
    check(false, e.message);
  }

  check(errors.length === 0, `the page logged no error${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
  if (reportPath) fs.writeFileSync(reportPath, JSON.stringify(report, null, 2) + '\n');
  console.log(`browser test: first frame ${report.firstFrameMs} ms, menu ${report.loadToMenuMs} ms after opening the page, ${report.menuFps} fps on the menu, ${report.playFps} fps driving`);
  await browser.close();
  server.close();
  console.log(`${failures === 0 ? 1 : 0} passed, ${failures === 0 ? 0 : 1} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(1); });
