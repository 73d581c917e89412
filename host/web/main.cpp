// skyraid in a browser: the page's query string arrives as the desktop host's flags
// (index.html turns `?seed=3&autoplay` into `--seed 3 --autoplay`); the game then runs on
// the browser's animation frames after `main` has returned.
#include "PageProbe.h"
#include "WebHost.h"

#include "kite/Log.h"

#include "ui/GameApp.h"
#include "ui/StartScenes.h"

#include <cstdio>

namespace {

// What lives on after `main`: the browser's loop calls into it for as long as the page is open.
struct Page {
    HostOptions options;
    GameApp app;
    std::unique_ptr<WebHost> host;
};

} // namespace

int main(int argc, char** argv) {
    static Page* page = new Page();
    std::string error;
    if (!parseHostOptions(argc, argv, page->options, error)) {
        kite::log("skyraid: %s\n%s", error.c_str(), hostUsage().c_str());
        return 2;
    }
    if (page->options.help) {
        std::printf("%s\nscenes: %s\n", hostUsage().c_str(), describeStartScenes().c_str());
        return 0;
    }
    page->host = WebHost::open(page->options, page->app, error);
    if (!page->host) {
        kite::log("skyraid: %s", error.c_str());
        return 1;
    }
    setProbedHost(page->host.get());
    return page->host->start() ? 0 : 1;
}
