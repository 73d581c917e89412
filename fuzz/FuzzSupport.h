// Shared setup of the fuzz harnesses: a private scratch folder that the harness writes
// each input into (the loaders under test read files by name), and a silent log, so the
// fuzzer's own output stays readable and no time goes into printing expected errors.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

// Made once per process under $TMPDIR, removed at exit. Never destroyed, so the exit
// handler can still read it whatever order static objects go in.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path* dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/skyraid-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        auto* made = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return made;
    }();
    return *dir;
}

inline void silenceLog() {
    kite::setLogToStderr(false);
    kite::setLogSink([](const std::string&) {});
}

// Writes the input as `name` under the scratch folder (creating its folder); aborts when
// that fails, since every later result would then be meaningless.
inline std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path path = scratchDir() / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
        std::abort();
    return path.string();
}

// Makes the scratch folder the assets root, so relative names resolve inside it only.
inline void useScratchAsAssetsRoot() {
    kite::FileUtils::getInstance()->setSearchPaths({});
    kite::FileUtils::getInstance()->setAssetsRoot(scratchDir().string());
}

} // namespace fuzz
