// Plays the web build in headless Chromium, as a person on a desktop browser
// and on a phone would, and prints the page's figures.
//
//   node scripts/web-test.js URL [--shots DIR] [--only NAME,...] [--bench-frames N]
//
// URL is the served build-web/ (scripts/web-test.sh serves it). Exits 1 when
// a check fails. Each check runs in a browser profile of its own, so every
// one starts as a first visit.
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const path = require('path');

const args = process.argv.slice(2);
const base = args[0].replace(/\/?$/, '/');
const option = (name, fallback) => { const i = args.indexOf(name); return i > 0 ? args[i + 1] : fallback; };
const shots = option('--shots', '');
const only = option('--only', '') ? option('--only', '').split(',') : null;
const benchFrames = +option('--bench-frames', 900);
// How many levels the bot plays in the page before the check ends: all twelve
// unless told (a few minutes on 2 cores).
const autoplayLevels = +option('--autoplay-levels', 12);
const sleep = ms => new Promise(r => setTimeout(r, ms));

const phone = {viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true},
               userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36'};
const desktop = {viewport: {width: 1280, height: 720, deviceScaleFactor: 1}, userAgent: ''};

let failures = 0;
function check(what, ok, detail) {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// The browser's own note when a synthesised touch sequence cannot be
// cancelled; the page asks for no scrolling (touch-action: none), so nothing moves.
const browserNote = m => !m.location().url && /^Ignored attempt to cancel a touch/.test(m.text());

// One page in a fresh profile, with the game's console lines kept.
async function openPage(browser, device, query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (device.userAgent) await page.emulate(device); else await page.setViewport(device.viewport);
  const lines = [], errors = [];
  page.on('console', m => {
    lines.push(m.text());
    if (m.type() === 'error' && !browserNote(m)) errors.push(m.text());
  });
  page.on('pageerror', e => errors.push('page error: ' + (e && e.message || e)));
  page.lines = lines;
  page.errors = errors;
  // A finger on a phone, the mouse on a desktop.
  page.press = device.viewport.hasTouch ? (x, y) => page.touchscreen.tap(x, y) : (x, y) => page.mouse.click(x, y);
  page.context_ = context;
  await page.goto(base + (query || ''), {waitUntil: 'load'});
  await page.waitForFunction(() => document.documentElement.dataset.started === '1', {timeout: 60000});
  return page;
}

const object = async (page, name) =>
  JSON.parse(await page.evaluate(n => Module.ccall('brasmoor_object', 'string', ['string'], [n]), name));

// The middle of an element's rectangle (canvas pixels) in the page's CSS pixels.
const cssPoint = (page, rect, fx = 0.5, fy = 0.5) => page.evaluate((r, fx, fy) => {
  const c = Module.canvas, b = c.getBoundingClientRect(), k = b.width / c.width;
  return {x: b.left + (r[0] + r[2] * fx) * k, y: b.top + (r[1] + r[3] * fy) * k};
}, rect, fx, fy);

// Closes a full-screen ad that is up, as a player would; whether there was one.
async function closeAd(page) {
  const ad = await object(page, 'btnCloseAd');
  if (!(ad && ad.active && ad.rect)) return false;
  const p = await cssPoint(page, ad.rect);
  await page.press(p.x, p.y);
  await sleep(500);
  return true;
}

// The named element once it shows, ads closed on the way; null after `seconds`.
async function waitForObject(page, name, seconds = 30) {
  for (let t = 0; t < seconds * 5; t++) {
    if (page.press && await closeAd(page)) continue;
    const o = await object(page, name);
    if (o && o.active && o.rect && o.rect[2] > 0) return o;
    await sleep(200);
  }
  return null;
}

// Presses a named element once it shows.
async function pressWhenShown(page, name, seconds = 30) {
  const o = await waitForObject(page, name, seconds);
  if (!o) return false;
  const p = await cssPoint(page, o.rect);
  await page.press(p.x, p.y);
  await sleep(700);
  return true;
}

// Ads that come up in the next few seconds, closed.
async function closeAds(page) {
  for (let t = 0; t < 10; t++) if (!await closeAd(page)) await sleep(300);
}

// How many distinct colours the page shows (a blank canvas shows one or two).
async function colours(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async data => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width, c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
    return seen.size;
  }, png);
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name)});
}

// What the game holds at the moment it tells a level's end (before it may
// end the run and free it all): the wasm memory (it only ever grows), the
// part of it the game's allocator has handed out, where a leak shows first,
// and the saved files, which the page keeps in memory outside both.
const watchLevelEnds = page => page.evaluate(() => {
  window.brasmoorLevelEnds = [];
  Module.brasmoorLine = line => {
    if (!/level \d+: (won|lost)/.test(line)) return;
    const files = FS.readdir('/data').filter(n => n[0] !== '.');
    brasmoorLevelEnds.push({wasm: Module.HEAP8.length, used: Module.ccall('brasmoor_heap_in_use', 'number', [], []),
                            files: files.reduce((sum, n) => sum + FS.stat('/data/' + n).size, 0)});
  };
});

// The JS heap after a collection: the inspector's exact figure
// (performance.memory rounds it and refreshes it only now and then).
async function jsHeap(page) {
  const cdp = page.cdp_ || (page.cdp_ = await page.createCDPSession());
  await cdp.send('HeapProfiler.collectGarbage');
  return (await cdp.send('Runtime.getHeapUsage')).usedSize;
}

const mb = bytes => (bytes / 1048576).toFixed(1) + ' MB';
const kb = bytes => (bytes / 1024).toFixed(0) + ' kB';

// Percentiles of a list of milliseconds.
function percentile(list, p) {
  const s = [...list].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
}

const checks = {
  async menu(browser) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(desktop.viewport);
    const errors = [];
    page.on('console', m => { if (m.type() === 'error' && !browserNote(m)) errors.push(m.text()); });
    page.on('pageerror', e => errors.push('page error: ' + (e && e.message || e)));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
    const start = Date.now();
    await page.goto(base, {waitUntil: 'load'});
    await page.waitForFunction(() => document.documentElement.dataset.started === '1', {timeout: 60000});
    const play = await waitForObject(page, 'btnPlay', 60);
    const loaded = (Date.now() - start) / 1000;
    await sleep(1500);
    const seen = await colours(page);
    await shot(page, 'web-desktop-menu.png');
    check('the main menu draws', play && seen > 20, `${seen} colours, PLAY ${play ? 'shown' : 'missing'}`);
    check('the console has no error', errors.length === 0, errors.slice(0, 3).join(' | '));
    console.log(`FIGURE first visit: ${mb(bytes)} sent (goal 8 MB), main menu after ${loaded.toFixed(2)} s (goal 3 s)`);
    await context.close();
  },

  // A 19.5:9 and a 4:3 screen both show every menu button whole, and a phone
  // held upright is asked to turn.
  async layouts(browser) {
    const shapes = [['19.5:9', 844, 390], ['4:3', 768, 576]];
    for (const [name, width, height] of shapes) {
      const page = await openPage(browser, {...phone, viewport: {...phone.viewport, width, height}});
      await waitForObject(page, 'btnPlay', 60);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const outside = [];
      for (const button of ['btnPlay', 'btnMore', 'btnExit', 'btnSettings', 'btnControls', 'btnShowcase']) {
        const o = await object(page, button);
        const r = o && o.rect;
        if (!r || r[0] < 0 || r[1] < 0 || r[0] + r[2] > size[0] + 0.5 || r[1] + r[3] > size[1] + 0.5) outside.push(button);
      }
      check(`a ${name} screen shows every menu button whole`, outside.length === 0, outside.join(', '));
      if (name === '4:3') await shot(page, 'web-phone-4x3-menu.png');
      await page.context_.close();
    }
    const page = await openPage(browser, {...phone, viewport: {...phone.viewport, width: 390, height: 844,
                                                                isLandscape: false}});
    const asks = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    await shot(page, 'web-phone-portrait.png');
    check('a phone held upright is asked to turn', asks);
    await page.context_.close();
  },

  async phone(browser) {
    const page = await openPage(browser, phone);
    await waitForObject(page, 'btnPlay', 60);
    await shot(page, 'web-phone-menu.png');
    check('a tap on PLAY opens the tutorial (first play)', await pressWhenShown(page, 'btnPlay') &&
          await waitForObject(page, 'btnSkipTutorial', 30) !== null);
    await shot(page, 'web-phone-tutorial.png');
    check('a tap on SKIP opens the level selection', await pressWhenShown(page, 'btnSkipTutorial') &&
          await waitForObject(page, '1', 30) !== null);
    await shot(page, 'web-phone-levels.png');
    check('a tap on level 1 opens its mission card', await pressWhenShown(page, '1') &&
          await waitForObject(page, 'btnOk', 60) !== null);
    await closeAds(page);
    await shot(page, 'web-phone-mission.png');
    await pressWhenShown(page, 'btnOk');
    const stick = await waitForObject(page, 'Stick', 20), fire = await waitForObject(page, 'Fire1', 5);
    const look = await object(page, 'LookArea');
    check('the touch controls show after the first touch', stick && fire);
    if (!stick || !fire) return page.context_.close();
    const before = {ammo: (await object(page, 'txtAmmo')).text, at: (await object(page, 'playerController')).position};
    // Thumb on the stick pushed forward, a finger on the view turning it and
    // one on FIRE, all at once.
    const cdp = await page.createCDPSession();
    const s = await cssPoint(page, stick.rect), f = await cssPoint(page, fire.rect);
    const l = look && look.rect ? await cssPoint(page, look.rect, 0.6, 0.4) : {x: 500, y: 150};
    const points = (dy, dx) => [{x: s.x, y: s.y - dy, id: 1}, {x: l.x + dx, y: l.y, id: 2}, {x: f.x, y: f.y, id: 3}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [points(0, 0)[0]]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(0, 0).slice(0, 2)});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(0, 0)});
    for (let i = 1; i <= 30; i++) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points(Math.min(i * 4, 45), i)});
      await sleep(60);
    }
    await shot(page, 'web-phone-level.png');
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await sleep(500);
    const after = {ammo: (await object(page, 'txtAmmo')).text, at: (await object(page, 'playerController')).position};
    const moved = Math.hypot(after.at[0] - before.at[0], after.at[2] - before.at[2]);
    check('the stick moves the player', moved > 0.5, `${moved.toFixed(2)} m`);
    check('FIRE fires (the ammunition text changes)', after.ammo !== before.ammo, `"${before.ammo}" -> "${after.ammo}"`);
    check('the console has no error (phone)', page.errors.length === 0, page.errors.slice(0, 3).join(' | '));

    // What the page saved is there after a reload: the tutorial is not offered again.
    await page.waitForFunction(() => document.documentElement.dataset.saved, {timeout: 10000}).catch(() => {});
    await sleep(1000);
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => document.documentElement.dataset.started === '1', {timeout: 60000});
    const files = await page.evaluate(() => FS.readdir('/data').filter(n => n[0] !== '.'));
    await pressWhenShown(page, 'btnPlay', 30);
    const levels = await waitForObject(page, '1', 20), tutorial = await object(page, 'btnSkipTutorial');
    check('the saves survive a reload (PLAY goes to the level selection)', levels && !(tutorial && tutorial.active),
          'files in the browser: ' + files.join(', '));

    // A browser that will not keep the files (its storage full): the player is told, as of any failed save.
    await page.evaluate(() => {
      FS.syncfs = (populate, done) => done(populate ? null : new Error('QuotaExceededError'));
      Module.ccall('brasmoor_set_int', null, ['string', 'number'], ['coins', 1]);
    });
    const notice = await waitForObject(page, 'txtSaveNotice', 10);
    check('a save the browser refuses is told on screen', notice && /could not be saved/.test(notice.text || ''),
          notice ? notice.text : 'no notice');
    await page.context_.close();
  },

  async desktopInput(browser) {
    const page = await openPage(browser, desktop);
    // "More games" opens the store page in a tab of its own; the game's page stays.
    const opened = new Promise(resolve => {
      page.browserContext().once('targetcreated', resolve);
      setTimeout(() => resolve(null), 10000);
    });
    await pressWhenShown(page, 'btnMore');
    const tab = await opened;
    check('"More games" opens a new tab', tab !== null && page.url().startsWith(base), tab ? tab.url() : 'no tab');
    // Back to the game, as a player closing the store's tab.
    const store = tab && await tab.page();
    if (store) await store.close();
    await page.bringToFront();
    const button = await page.$('#fullscreen');
    await button.click();
    await sleep(500);
    check('the full-screen button fills the screen', await page.evaluate(() => document.fullscreenElement !== null));
    await page.evaluate(() => document.exitFullscreen().catch(() => {}));
    await sleep(300);
    check('a click on PLAY works on a desktop browser', await pressWhenShown(page, 'btnPlay') &&
          await waitForObject(page, 'btnSkipTutorial', 30) !== null);
    // The back button pauses a level as a lost focus does.
    await pressWhenShown(page, 'btnSkipTutorial');
    await pressWhenShown(page, '1');
    await waitForObject(page, 'btnOk', 60);
    await pressWhenShown(page, 'btnOk');
    await sleep(1000);
    const view = await cssPoint(page, [0, 0, await page.evaluate(() => Module.canvas.width),
                                       await page.evaluate(() => Module.canvas.height)]);
    await page.mouse.click(view.x, view.y);
    await sleep(500);
    const locked = await page.evaluate(() => document.pointerLockElement === Module.canvas);
    check('a click on the view locks the pointer', locked);
    // The browser frees the pointer on its own (its Escape does, whatever
    // the game makes of the key): the next click on the view takes it back
    // and fires nothing, as the first click did.
    const ammo = (await object(page, 'txtAmmo')).text;
    await page.evaluate(() => document.exitPointerLock());
    await sleep(500);
    await page.mouse.click(view.x, view.y);
    await sleep(800);
    const relocked = await page.evaluate(() => document.pointerLockElement === Module.canvas);
    const after = (await object(page, 'txtAmmo')).text;
    check('freed by the browser, a click takes the pointer back and fires nothing', relocked && after === ammo,
          `${relocked ? 'locked' : 'not locked'}, "${ammo}" -> "${after}"`);
    // Paused and resumed with the pause key, the view has the mouse again
    // at once: the key press lets the page take the lock back.
    await page.keyboard.press('KeyP');
    await sleep(600);
    const freedForPause = await page.evaluate(() => document.pointerLockElement === null);
    const pausedShown = await object(page, 'btnResume') !== null;
    await page.keyboard.press('KeyP');
    await sleep(800);
    const lockedOnResume = await page.evaluate(() => document.pointerLockElement === Module.canvas);
    check('paused with P, resumed with P, the pointer is locked again without a click',
          freedForPause && pausedShown && lockedOnResume,
          `${freedForPause ? 'freed' : 'kept'} for the pause, ${pausedShown ? 'paused' : 'no pause'}, ` +
          `${lockedOnResume ? 'locked' : 'not locked'} after`);
    // A lock the browser refuses (one asked with no click or key behind it,
    // as a resume from the pad) leaves the game unlocked: the next click on
    // the view takes the lock and fires nothing.
    await page.keyboard.press('KeyP');
    await sleep(600);
    await page.evaluate(() => {
      Module.realRequestPointerLock = Module.canvas.requestPointerLock;
      Module.canvas.requestPointerLock = () => {
        document.dispatchEvent(new Event('pointerlockerror'));
        return Promise.reject(new Error('refused'));
      };
    });
    await page.keyboard.press('KeyP');
    await sleep(800);
    await page.evaluate(() => { Module.canvas.requestPointerLock = Module.realRequestPointerLock; });
    const ammoBefore = (await object(page, 'txtAmmo')).text;
    await page.mouse.click(view.x, view.y);
    await sleep(800);
    const lockedByClick = await page.evaluate(() => document.pointerLockElement === Module.canvas);
    const ammoAfter = (await object(page, 'txtAmmo')).text;
    check('a lock the browser refused on resume is taken by the next click, which fires nothing',
          lockedByClick && ammoAfter === ammoBefore,
          `${lockedByClick ? 'locked' : 'not locked'}, "${ammoBefore}" -> "${ammoAfter}"`);
    await page.goBack().catch(() => {});
    const paused = await waitForObject(page, 'btnResume', 10);
    check('the back button pauses the level', paused !== null);
    check('the console has no error (desktop play)', page.errors.length === 0, page.errors.slice(0, 3).join(' | '));
    await page.context_.close();
  },

  // Opened once, the page plays with no network: the service worker serves
  // the game, and the ad configuration falls back as with no network.
  async offline(browser) {
    const page = await openPage(browser, phone, '?verbose');
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).length;
    });
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => document.documentElement.dataset.started === '1', {timeout: 60000});
    const menu = await waitForObject(page, 'btnPlay', 30);
    check('offline, the page still plays from its kept copy', menu !== null, `${kept} files kept`);
    check('offline, the game knows it has no network', page.lines.some(l => /Internet Not Available/.test(l)),
          page.lines.filter(l => /Ad configuration/.test(l)).slice(-1).join(''));
    await page.context_.close();
  },

  // The bot in the page, stepping the game by fixed steps as headless, its
  // frames as fast as the browser runs them; the memory after each level.
  async autoplay(browser) {
    const page = await openPage(browser, desktop, '?autoplay&fast');
    await watchLevelEnds(page);
    const won = new Set(), memoryAt = {}, start = Date.now();
    let ends = 0;
    const deadline = start + autoplayLevels * 3 * 60 * 1000;
    const allWon = () => [...Array(autoplayLevels).keys()].every(i => won.has(i + 1));
    let seen = 0;
    const ended = () => page.evaluate(() => document.documentElement.dataset.ended !== undefined);
    while (Date.now() < deadline && !allWon() && !await ended()) {
      await sleep(1000);
      for (; seen < page.lines.length; seen++) {
        const line = page.lines[seen];
        const m = /level (\d+): (won|lost)/.exec(line);
        if (!m) continue;
        if (m[2] === 'won') won.add(+m[1]);
        const at = memoryAt[m[1]] = {...await page.evaluate(k => brasmoorLevelEnds[k], ends++), js: await jsHeap(page)};
        console.log(`  ${line.replace(/^brasmoor: /, '')} (after ${((Date.now() - start) / 1000).toFixed(0)} s: ` +
                    `JS heap ${mb(at.js)}, wasm ${mb(at.wasm)}, ${mb(at.used)} of it in use, saves ${kb(at.files)})`);
      }
    }
    for (let level = 1; level <= autoplayLevels; level++)
      check(`the bot in the page wins level ${level}`, won.has(level));
    // Texts make and drop textures all the time: their numbers are given
    // again, so the GL's tables hold what is alive, not all ever made.
    const slots = await page.evaluate(() => Math.max(GL.textures.length, GL.buffers.length, GL.vaos.length));
    check('the GL names of dropped textures, buffers and vertex arrays are given again', slots < 1000,
          `${slots} slots in the largest table`);
    const last = Math.max(...Object.keys(memoryAt).map(Number));
    if (memoryAt[2] && last > 2) {
      const from = memoryAt[2], to = memoryAt[last];
      console.log(`FIGURE memory from level 2 to level ${last}: JS heap + wasm ${mb(from.js + from.wasm)} -> ` +
                  `${mb(to.js + to.wasm)} (goal: no growth); JS heap ${mb(from.js)} -> ${mb(to.js)}, ` +
                  `wasm ${mb(from.wasm)} -> ${mb(to.wasm)}, in use ${mb(from.used)} -> ${mb(to.used)}, ` +
                  `saves ${kb(from.files)} -> ${kb(to.files)}; ` +
                  `${((Date.now() - start) / 1000).toFixed(0)} s`);
    }
    check('the console has no error (autoplay)', page.errors.length === 0, page.errors.slice(0, 3).join(' | '));
    await page.context_.close();
  },

  async frames(browser) {
    const runs = [['1280x720', desktop, 0], ['844x390 at devicePixelRatio 3', phone, 0],
                  ['844x390 at devicePixelRatio 3, render scale fixed at 0.5', phone, 0.5]];
    const chosen = option('--frame-runs', '') ? option('--frame-runs', '').split(',').map(Number) : null;
    for (const [label, device, scale] of runs.filter((_, i) => !chosen || chosen.includes(i))) {
      const page = await openPage(browser, device);
      // The heaviest level, as the desktop's figure is taken.
      await page.evaluate(() => Module.ccall('brasmoor_set_int', null, ['string', 'number'], ['CurrentLevel', 10]));
      if (scale) await page.evaluate(s => Module.ccall('brasmoor_set_float', null, ['string', 'number'], ['RenderScale', s]), scale);
      await page.waitForFunction(() => document.documentElement.dataset.saved, {timeout: 10000}).catch(() => {});
      await sleep(500);
      await page.goto(base + `?demo&scene=MainScene&bench-frames=${benchFrames}`, {waitUntil: 'load'});
      await page.waitForFunction(() => document.documentElement.dataset.started === '1', {timeout: 60000});
      // The page's own frame intervals, from one drawn frame's start to the
      // next's: what the player sees, the browser's drawing included.
      await page.evaluate(() => {
        window.brasmoorIntervals = [];
        let last = 0, lastDrawn = -1;
        Module.brasmoorFrame = drawn => {
          const now = performance.now();
          if (drawn !== lastDrawn && lastDrawn >= 0 && last) window.brasmoorIntervals.push(now - last);
          last = now, lastDrawn = drawn;
        };
      });
      await page.waitForFunction(() => document.documentElement.dataset.ended !== undefined,
                                 {timeout: 20 * 60 * 1000, polling: 1000});
      const intervals = (await page.evaluate(() => window.brasmoorIntervals)).slice(30);
      const line = page.lines.find(l => l.indexOf('frame times:') >= 0) || 'no frame times';
      const real = page.lines.find(l => / frames in .* s real time/.test(l)) || '';
      console.log('  ' + real.replace(/^brasmoor: /, ''));
      console.log(`FIGURE level 10 at ${label}: page frames median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
                  `p99 ${percentile(intervals, 0.99).toFixed(1)} ms (goal 16.7 / 33); the game's ${line.replace(/^brasmoor: /, '')}`);
      await page.context_.close();
    }
  },
};

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
           '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--ignore-gpu-blocklist'],
    protocolTimeout: 30 * 60 * 1000,
  });
  try {
    for (const [name, run] of Object.entries(checks)) {
      if (only && !only.includes(name)) continue;
      console.log(`-- ${name}`);
      try {
        await run(browser);
      } catch (e) {
        check(name + ' ran to its end', false, String(e && e.stack || e));
      }
    }
  } finally {
    await browser.close();
  }
  console.log(failures ? `${failures} web check(s) failed` : 'every web check passed');
  process.exit(failures ? 1 : 0);
})();
