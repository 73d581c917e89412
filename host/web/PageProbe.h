// What the page (and the browser tests) may ask the running game: its status line and where
// a named node is on the canvas. Exported to JavaScript as `_skyraid_status` and
// `_skyraid_locate`.
#pragma once

class WebHost;

// The host the probes answer for; it must outlive the page's calls (it lives as long as the page).
void setProbedHost(WebHost* host);

extern "C" {
// The host's status line ("120 frames, ending on MenuScene, ..."), valid until the next call.
const char* skyraid_status();
// "x,y": the centre of the first visible node called `name` in the running scene, in the
// canvas's CSS pixels from its top-left corner; "" when there is none.
const char* skyraid_locate(const char* name);
}
