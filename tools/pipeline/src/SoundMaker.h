// Makes one sound from its recipe: renders the tracks, has sox render the layers, mixes,
// applies the post effects (around the seam for a loop), levels the peak and encodes Ogg
// Vorbis. The level is measured on the decoded file, since encoding moves peaks.
#pragma once

#include <string>

namespace pipeline {

struct SoundJob {
    std::string recipe;
    std::string oggFile;
    std::string sox;
    // Where the intermediate sample files go (created if missing, emptied after).
    std::string workDir;
};

class SoundMaker {
public:
    static bool make(const SoundJob& job, std::string& error);
};

} // namespace pipeline
