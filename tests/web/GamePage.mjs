// One page of the web build in a browser, with what the tests ask of the game: its status
// line, where a named node is, clicks on nodes, and a read-back of the canvas.
import { Browser } from './Browser.mjs';
import { serve } from '../../host/web/serve.mjs';

export class GamePage {
  // Serves `site` on 127.0.0.1 and starts a browser with a fresh profile.
  static async start(site) {
    const server = await serve(site);
    const browser = await Browser.launch();
    return new GamePage(server, browser);
  }

  constructor(server, browser) {
    this.server = server;
    this.browser = browser;
    this.base = `http://127.0.0.1:${server.address().port}/index.html`;
  }

  // Opens the page with the host's flags: { 'data-dir': '/menu', autoplay: '' } and so on.
  // Every page passes its own data dir, so tests never share a profile unless they mean to.
  async open(flags) {
    await this.browser.open(`${this.base}?${new URLSearchParams(flags)}`);
  }

  async status() {
    return this.browser.evaluate('typeof Module !== "undefined" && Module.started ? Module.UTF8ToString(Module._skyraid_status()) : ""');
  }

  async waitForScene(scene, timeoutMs = 60000) {
    return this.browser.waitFor(`the ${scene}`, async () => (await this.status()).includes(`ending on ${scene}`),
                                timeoutMs);
  }

  // Frames run so far, from the status line.
  async frames() {
    return Number.parseInt(await this.status(), 10) || 0;
  }

  async waitForFrames(count, timeoutMs = 60000) {
    return this.browser.waitFor(`${count} frames`, async () => (await this.frames()) >= count, timeoutMs);
  }

  // The centre of the visible node called `name` in CSS pixels, or null.
  async locate(name) {
    const at = await this.browser.evaluate(
      `Module.ccall('skyraid_locate', 'string', ['string'], [${JSON.stringify(name)}])`);
    if (!at) return null;
    const [x, y] = at.split(',').map(Number);
    return { x, y };
  }

  // Clicks the node called `name` with the mouse; throws when it is not on the screen.
  async clickNode(name) {
    const at = await this.browser.waitFor(`'${name}' on the screen`, () => this.locate(name), 10000);
    await this.browser.click(at.x, at.y);
    return at;
  }

  // How the canvas's picture looks: its number of distinct colours (of a sample grid) and
  // the share of pixels that are not black.
  async canvasContent() {
    return this.browser.evaluate(`(() => {
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = canvas.width; copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
      const colours = new Set();
      let lit = 0, samples = 0;
      for (let i = 0; i < pixels.length; i += 4 * 97) {
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 30) ++lit;
        ++samples;
      }
      return { colours: colours.size, litShare: lit / samples };
    })()`);
  }

  async close() {
    try {
      await this.browser.close();
    } finally {
      this.server.closeAllConnections();
      await new Promise((resolve) => this.server.close(resolve));
    }
  }
}
