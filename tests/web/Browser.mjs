// Headless Chromium driven over the DevTools protocol on a pipe (no network port): open a
// page, read its console, evaluate script, click with real input events, take screenshots.
// Chromium draws WebGL through SwiftShader, its software renderer.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The browser's executable on PATH, or null.
export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const folder of (process.env.PATH || '').split(':')) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {}
    }
  }
  return null;
}

export class Browser {
  // `profileDir`: the browser's profile (local storage lives there); a fresh one by default,
  // removed on close.
  static async launch({ profileDir } = {}) {
    const ownProfile = !profileDir;
    const profile = profileDir || mkdtempSync(join(tmpdir(), 'skyraid-chromium-'));
    const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
                  '--disable-background-networking', '--disable-component-update', '--mute-audio',
                  '--autoplay-policy=no-user-gesture-required', '--window-size=480,800',
                  '--disable-crash-reporter', '--disable-breakpad',
                  `--user-data-dir=${profile}`, 'about:blank'];
    // Chromium's sandbox needs user namespaces that a root CI user may lack.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // Its own process group, so closing can end its helpers too: one left holding the pipes
    // would keep node waiting for ever.
    const child = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    const browser = new Browser(child, profile, ownProfile);
    await browser.attach();
    return browser;
  }

  constructor(child, profile, ownProfile) {
    this.child = child;
    this.profile = profile;
    this.ownProfile = ownProfile;
    this.nextId = 1;
    this.pending = new Map();
    this.consoleLines = [];
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-20000); });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.consoleAPICalled') {
      const text = message.params.args.map((arg) => arg.value ?? arg.description ?? '').join(' ');
      this.consoleLines.push(text);
    } else if (message.method === 'Runtime.exceptionThrown') {
      this.consoleLines.push('exception: ' + message.params.exceptionDetails.exception?.description);
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = this.sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async attach() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((target) => target.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.sessionId = sessionId;
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    // A phone-shaped page, whatever the headless window's own size.
    await this.send('Emulation.setDeviceMetricsOverride', { width: 480, height: 800, deviceScaleFactor: 1, mobile: false });
  }

  waitForEvent(method, timeoutMs = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const listener = (message) => {
        if (message.method !== method) return;
        clearTimeout(timer);
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.listeners.push(listener);
    });
  }

  async open(url) {
    this.consoleLines = [];
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    this.consoleLines = [];
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails)
      throw new Error(`evaluate ${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `check` (an async function) every 100 ms until it returns something truthy.
  async waitFor(what, check, timeoutMs = 60000) {
    const start = Date.now();
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() - start > timeoutMs)
        throw new Error(`timed out waiting for ${what}; console:\n${this.consoleLines.slice(-30).join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  consoleLine(prefix) {
    return this.consoleLines.find((line) => line.startsWith(prefix));
  }

  // A left click at (x, y) in CSS pixels of the page, as the mouse would make it.
  async click(x, y) {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // Never throws: a browser that will not go is killed, and a profile that cannot be removed
  // is only reported, so a test's result is never lost to the clean-up.
  async close() {
    const timeout = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    try {
      await Promise.race([this.send('Browser.close', {}, null), timeout(3000)]);
    } catch {}
    const gone = await Promise.race([this.exited.then(() => true), timeout(5000).then(() => false)]);
    try {
      process.kill(-this.child.pid, gone ? 'SIGTERM' : 'SIGKILL');
    } catch {}
    if (!gone) await Promise.race([this.exited, timeout(5000)]);
    for (const stream of [this.child.stderr, this.child.stdio[3], this.child.stdio[4]]) stream?.destroy();
    if (!this.ownProfile) return;
    // Helpers may still be writing their last files for a moment after the browser's exit.
    for (let attempt = 0; ; ++attempt) {
      try {
        rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        return;
      } catch (error) {
        if (attempt === 5) {
          console.log(`note: the browser profile ${this.profile} was not removed: ${error.message}`);
          return;
        }
        await timeout(500);
      }
    }
  }
}
