// The web build in a real headless Chromium: the menu draws, a click through the page reaches
// a battle, a piloted battle matches the native run with the same seed, and the profile
// survives a reload while a damaged one is set aside; the backends' own checks pass. scripts/test runs these when Chromium
// and the web build are there; SKYRAID_WEB_SITE and SKYRAID_NATIVE point at the builds.
import { strict as assert } from 'node:assert';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { findChromium } from './Browser.mjs';
import { GamePage } from './GamePage.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const site = process.env.SKYRAID_WEB_SITE || join(root, 'build/web');
const native = process.env.SKYRAID_NATIVE || join(root, 'build/dev/host/desktop/skyraid');
const artifacts = process.env.SKYRAID_WEB_ARTIFACTS || join(root, 'build/web-tests');
const checks = process.env.SKYRAID_WEB_CHECKS || join(root, 'build/web-obj/tests/web/unit/kite_web_checks.js');
const assets = process.env.SKYRAID_ASSETS || join(root, 'build/dev/assets');

// The backends' own checks, compiled to WebAssembly and run by node (no browser needed).
test('the web backends pass their checks under node', { skip: !existsSync(checks) && `no ${checks} (scripts/web --build-only)` }, () => {
  const output = execFileSync(process.execPath, [checks, assets], { encoding: 'utf8' });
  assert.match(output, /web checks: \d+ passed, 0 failed/, output);
});

const missing = !findChromium() ? 'no chromium (scripts/setup installs it)'
              : !existsSync(join(site, 'skyraid.wasm')) ? `no web build in ${site} (scripts/web --build-only)`
              : null;
if (missing) console.log(`web tests skipped: ${missing}`);

describe('the web build in Chromium', { skip: missing || false }, () => {
  let page;
  before(async () => {
    mkdirSync(artifacts, { recursive: true });
    page = await GamePage.start(site);
  });
  after(async () => page && page.close());

  test('the page loads and the menu draws', async () => {
    await page.open({ 'data-dir': '/menu' });
    await page.waitForScene('MenuScene');
    await page.waitForFrames(120);
    writeFileSync(join(artifacts, 'menu.png'), await page.browser.screenshot());
    const content = await page.canvasContent();
    assert.ok(content.colours > 50, `the menu has ${content.colours} colours; a blank canvas has one`);
    assert.ok(content.litShare > 0.2, `only ${content.litShare} of the canvas is drawn`);
    assert.match(page.browser.consoleLine('skyraid: canvas') || '', /WebGL 1.*sound OpenAL/);
    assert.ok(!page.browser.consoleLines.some((line) => line.startsWith('exception')),
              page.browser.consoleLines.join('\n'));
  });

  test('the profile survives a reload; clicks lead from the menu to a campaign battle', async () => {
    await page.open({ 'data-dir': '/campaign' });
    await page.waitForScene('MenuScene');
    // A new profile is asked to sign in first, once the intro is over; signing in is saved at once.
    await page.waitForFrames(300);
    await page.clickNode('Button_sign');
    await page.browser.waitFor('the saved sign-in', () =>
      page.browser.evaluate(`(localStorage.getItem('/campaign/UserDefault.store') || '').includes('signDay')`));
    await page.browser.reload();
    await page.waitForScene('MenuScene');
    await page.waitForFrames(300); // The intro, about 4.5 s, with no sign-in dialog this time.
    assert.equal(await page.locate('Button_sign'), null, 'the reloaded page still asks to sign in');

    await page.clickNode('Button_story');
    await page.waitForScene('PlaneChosenScene');
    await page.clickNode('Button_start');
    await page.waitForScene('MissionSceneNew');
    // Level 1 starts on the second of two taps.
    await page.waitForFrames((await page.frames()) + 30);
    await page.clickNode('t1');
    await page.waitForFrames((await page.frames()) + 5);
    await page.clickNode('t1');
    await page.waitForScene('GameScene');
    writeFileSync(join(artifacts, 'battle.png'), await page.browser.screenshot());
  });

  test('Escape is the back key: on the menu it ends the game, and the page says so', async () => {
    await page.open({ 'data-dir': '/back-key' });
    await page.waitForScene('MenuScene');
    await page.waitForFrames(300);
    assert.equal(page.browser.consoleLine('skyraid: run over'), undefined);
    for (const type of ['keyDown', 'keyUp'])
      await page.browser.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    await page.browser.waitFor('the end of the run', async () => page.browser.consoleLine('skyraid: run over'), 10000);
    assert.match(await page.browser.evaluate(`document.getElementById('status').textContent`), /Reload the page/);
  });

  test('a hidden page stands still and goes on when shown; a wider page keeps the game in a column', async () => {
    await page.open({ 'data-dir': '/visibility' });
    await page.waitForScene('MenuScene');
    await page.waitForFrames(30);
    // What the browser does when the tab goes to the background, and back.
    const setHidden = (hidden) => page.browser.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    await setHidden(true);
    const hiddenAt = await page.frames();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.ok((await page.frames()) <= hiddenAt + 1, 'the game ran on while the page was hidden');
    await setHidden(false);
    await page.waitForFrames(hiddenAt + 30, 10000);

    // 960 x 800: the launch shape (480 x 800) stays, centred between black bars.
    await page.browser.send('Emulation.setDeviceMetricsOverride', { width: 960, height: 800, deviceScaleFactor: 1, mobile: false });
    await page.waitForFrames((await page.frames()) + 10);
    const columns = await page.browser.evaluate(`(() => {
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = canvas.width; copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const litIn = (x0, x1) => {
        const pixels = context.getImageData(x0, 0, x1 - x0, copy.height).data;
        let lit = 0;
        for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 30) ++lit;
        return lit / (pixels.length / 4);
      };
      return { width: canvas.width, left: litIn(0, 230), middle: litIn(250, 710), right: litIn(730, 960) };
    })()`);
    await page.browser.send('Emulation.setDeviceMetricsOverride', { width: 480, height: 800, deviceScaleFactor: 1, mobile: false });
    assert.equal(columns.width, 960, 'the canvas follows its box');
    assert.ok(columns.left < 0.01 && columns.right < 0.01, `the bars are drawn on: ${JSON.stringify(columns)}`);
    assert.ok(columns.middle > 0.2, `the column is empty: ${JSON.stringify(columns)}`);
  });

  test('a damaged profile is set aside and a fresh one started', async () => {
    await page.open({ 'data-dir': '/blank' }); // Any page of the site, to reach its storage.
    await page.browser.evaluate(`localStorage.setItem('/damaged/UserDefault.store', 'kite-store 1 0000\\nhalf a row')`);
    await page.open({ 'data-dir': '/damaged' });
    await page.waitForScene('MenuScene');
    const keys = await page.browser.evaluate('Object.keys(localStorage)');
    assert.ok(keys.some((key) => key.startsWith('/damaged/UserDefault.store.damaged-')), keys.join(', '));
    assert.match(page.browser.consoleLine('UserDefault: store') || '', /is damaged \(checksum mismatch/);
  });

  test('a piloted battle with a fixed seed matches the native headless run', { skip: !existsSync(native) && `no native build at ${native}` }, async () => {
    const frames = 900;
    const work = mkdtempSync(join(tmpdir(), 'skyraid-web-'));
    try {
      const nativeReport = join(work, 'native.json');
      execFileSync(native, ['--headless', '--scene', 'battle:1', '--autoplay', '--seed', '3', '--frames', String(frames),
                            '--report', nativeReport, '--data-dir', join(work, 'data')], { stdio: 'ignore' });
      await page.open({ 'data-dir': '/pilot', scene: 'battle:1', autoplay: '', seed: '3', frames: String(frames),
                        report: '/tmp/report.json' });
      const line = await page.browser.waitFor('the run report', async () => page.browser.consoleLine('skyraid-report: '),
                                              120000);
      const pageReport = JSON.parse(line.slice('skyraid-report: '.length));
      assert.deepEqual(pageReport, JSON.parse(readFileSync(nativeReport, 'utf8')));
      assert.equal(pageReport.frames, frames);
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });
});
