// skyraid: the desktop host. Parses the flags and runs the game headless (or, once
// a window host exists, in a window).
#include "HeadlessHost.h"
#include "HostOptions.h"

#include "ui/GameApp.h"

#include <cstdio>

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "skyraid: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    GameApp app;
    return runHeadless(options, app);
}
