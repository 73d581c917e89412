// What the pipeline tests read: the built assets folder, the art sources and recipes
// (a recipe's `key = value` lines), and pictures and sounds decoded from the outputs.
// The build passes the folders (cmake/Assets.cmake, `skyraid_use_assets`).
#pragma once

#if !defined(SKYRAID_BUILT_ASSETS_DIR) || !defined(SKYRAID_ART_DIR) || !defined(SKYRAID_PIPELINE_WORK_DIR)
#error "The pipeline tests need the asset pipeline in the build (tools/pipeline wires skyraid_tests to it)"
#endif

#include "kite/Image.h"
#include "kite/Renderer.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace skyraid::pipelinetest {

inline std::string builtAsset(const std::string& name) {
    return std::string(SKYRAID_BUILT_ASSETS_DIR) + "/" + name;
}

inline std::string artFile(const std::string& name) {
    return std::string(SKYRAID_ART_DIR) + "/" + name;
}

// The picture an atlas packed for `svg` (a path relative to the art folder).
inline std::string atlasPicture(const std::string& svg) {
    return std::string(SKYRAID_PIPELINE_WORK_DIR) + "/pictures/" + svg.substr(0, svg.size() - 4) + ".png";
}

// Files under `folder` of the art tree ending in `extension`, relative to the folder,
// sorted.
inline std::vector<std::string> artFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> found;
    std::filesystem::path root = artFile(folder);
    if (!std::filesystem::is_directory(root))
        return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            found.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(found.begin(), found.end());
    return found;
}

inline std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

inline std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The single-line keys of a recipe (repeated keys keep their last value).
inline std::map<std::string, std::string> recipeKeys(const std::string& path) {
    std::map<std::string, std::string> keys;
    for (const std::string& raw : readLines(path)) {
        std::string line = trimmed(raw);
        size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || raw[0] == ' ' || equals == std::string::npos)
            continue;
        keys[trimmed(line.substr(0, equals))] = trimmed(line.substr(equals + 1));
    }
    return keys;
}

inline kite::FrameCapture readPicture(const std::string& path) {
    kite::FrameCapture picture;
    std::string error;
    kite::readPNG(path, &picture, &error);
    return picture;
}

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    // Interleaved, in [-1, 1].
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

// Empty (no channels) when the file is missing or not Ogg Vorbis.
inline DecodedSound decodeOgg(const std::string& path) {
    DecodedSound sound;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!vorbis)
        return sound;
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    sound.channels = info.channels;
    sound.sampleRate = static_cast<int>(info.sample_rate);
    std::vector<float> buffer(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, buffer.data(),
                                                              static_cast<int>(buffer.size()));
        if (frames <= 0)
            break;
        sound.samples.insert(sound.samples.end(), buffer.begin(), buffer.begin() + frames * info.channels);
    }
    stb_vorbis_close(vorbis);
    return sound;
}

} // namespace skyraid::pipelinetest
