/*
 * Turns a replay file into host options before launch. startFromReplay reads the file, checks its
 * version, copies its settings over the options and moves the profile into a new folder.
 * removeReplayProfile deletes that folder by the path left in replayProfileDir, so it belongs
 * after the run has finished with its store.
 */
#include "ReplayStart.h"

#include "Replay.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

const char* gameVersion() {
    return SKYRAID_VERSION;
}

namespace {

// A new folder under `parent` (the system's temporary folder when empty).
bool makeProfileFolder(const std::string& parent, std::string& folder, std::string& error) {
    std::error_code ec;
    const std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(parent);
    // Skipped when ec is already set, as the call would overwrite the first error.
    if (!ec)
        std::filesystem::create_directories(base, ec);
    std::string pattern = (base / "skyraid-replay-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (ec || !mkdtemp(pattern.data())) {
        error = "--replay: cannot make a profile folder under " + base.string();
        return false;
    }
    folder = pattern;
    return true;
}

} // namespace

bool startFromReplay(HostOptions& options, std::string& error) {
    auto replay = std::make_shared<Replay>();
    if (!readReplay(options.replayPath, *replay, error))
        return false;
    if (!replay->version.empty() && replay->version != gameVersion()) {
        error = "replay " + options.replayPath + " was recorded by skyraid " + replay->version +
                "; this is " + gameVersion() +
                ", which plays only its own replays (re-record it with this version)";
        return false;
    }
    options.hasSeed = true;
    options.seed = replay->seed;
    options.frameWidth = replay->frameWidth;
    options.frameHeight = replay->frameHeight;
    options.sceneName = replay->scene;
    options.autoplay = replay->autoplay;
    options.mute = replay->mute; // The game can read the sound setting.
    if (replay->frames > 0)
        options.frames = replay->frames;
    // The old dataDir is the parent of the new folder, so it must be read before dataDir is
    // replaced below.
    if (!makeProfileFolder(options.dataDir, options.replayProfileDir, error))
        return false;
    options.dataDir = options.replayProfileDir;
    options.replay = std::move(replay);
    return true;
}

void removeReplayProfile(const HostOptions& options) {
    if (options.replayProfileDir.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(options.replayProfileDir, ec);
}
