// The web build's figures for docs/web.md: download sizes, the time to the first menu frame
// in headless Chromium, and the frame time of a piloted battle there.
//   node bench/web/measure.mjs [SITE]        (SITE is build/web unless given)
import { statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { GamePage } from '../../tests/web/GamePage.mjs';

const site = resolve(process.argv[2] || 'build/web');
const kBattleFrames = 1800;

function sizes() {
  for (const file of ['index.html', 'skyraid.js', 'skyraid.wasm', 'skyraid.data']) {
    const bytes = statSync(join(site, file)).size;
    const gzipped = gzipSync(readFileSync(join(site, file))).length;
    console.log(`${file.padEnd(13)} ${(bytes / 1024).toFixed(0).padStart(6)} KiB, ${(gzipped / 1024).toFixed(0).padStart(6)} KiB gzipped`);
  }
}

function numberAfter(line, pattern) {
  const match = line && line.match(pattern);
  return match ? Number(match[1]) : NaN;
}

sizes();
const page = await GamePage.start(site);
try {
  await page.open({ 'data-dir': '/bench-menu' });
  await page.waitForScene('MenuScene');
  const first = await page.browser.waitFor('the first frame', async () => page.browser.consoleLine('skyraid: first frame'));
  console.log(`first menu frame: ${numberAfter(first, /at (\d+) ms/)} ms after the page began to load`);

  await page.open({ 'data-dir': '/bench-battle', scene: 'battle:1', autoplay: '', seed: '3', frames: String(kBattleFrames) });
  const started = Date.now();
  const done = await page.browser.waitFor('the battle', async () => page.browser.consoleLine('skyraid: logic and drawing'),
                                          600000);
  const seconds = (Date.now() - started) / 1000;
  console.log(`battle (${kBattleFrames} frames of battle:1, piloted): ${done.replace('skyraid: ', '')}`);
  console.log(`  ${(kBattleFrames / seconds).toFixed(1)} game frames a second of wall time, page load included`);
} finally {
  await page.close();
}
