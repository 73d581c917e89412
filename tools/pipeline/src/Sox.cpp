// sox runs as a child process with its own arguments (no shell), so recipe words are
// never reinterpreted. Ogg files are read back through stb_vorbis from libstb.
#include "Sox.h"

#include "OutputFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cmath>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// Starts sox and waits for it, converts between float vectors and headerless sample files, and
// decodes Ogg files to find their peak and length. The raw files hold floats in the machine's own
// byte order, and rawFormat gives the words that describe such a file to sox.
extern char** environ;

namespace pipeline {

bool Sox::run(const std::vector<std::string>& arguments, std::string& error) const {
    std::vector<std::string> words{m_program, "-R", "-V2"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `words`, so `words` must not change or go away until
    // the child is spawned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string command;
    for (const std::string& word : words)
        command += (command.empty() ? "" : " ") + word;
    pid_t child = 0;
    if (posix_spawnp(&child, m_program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start '" + m_program + "' (" + std::strerror(errno) + ")";
        return false;
    }
    int status = 0;
    // A child ended by a signal counts as a failure too, as it has no exit status to read.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "sox failed: " + command;
        return false;
    }
    return true;
}

std::vector<std::string> Sox::rawFormat(int rate) {
    return {"-t", "f32", "-r", std::to_string(rate), "-c", "1"};
}

bool Sox::writeSamples(const std::string& path, const std::vector<float>& samples, std::string& error) {
    std::string bytes(samples.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return writeFileAtomically(path, bytes, error);
}

bool Sox::readSamples(const std::string& path, std::vector<float>& samples, std::string& error) {
    std::string bytes;
    if (!readFile(path, bytes, error))
        return false;
    // Rounds down to whole floats, so 10 bytes give 2 samples and the odd bytes are ignored.
    samples.resize(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return true;
}

bool Sox::measureOgg(const std::string& path, float& peak, size_t& samples, std::string& error) {
    int failure = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &failure, nullptr);
    if (!vorbis) {
        error = "'" + path + "': not an Ogg Vorbis file stb_vorbis can read (error " +
                std::to_string(failure) + ")";
        return false;
    }
    int channels = stb_vorbis_get_info(vorbis).channels;
    std::vector<float> buffer(4096 * static_cast<size_t>(channels));
    peak = 0;
    samples = 0;
    for (;;) {
        // The size passed in counts floats over all channels, while the result counts frames per
        // channel. Hence `samples` is a length per channel, but the peak loop covers `frames *
        // channels` values.
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, buffer.data(),
                                                              static_cast<int>(buffer.size()));
        if (frames <= 0)
            break;
        samples += static_cast<size_t>(frames);
        for (int i = 0; i < frames * channels; ++i)
            peak = std::max(peak, std::fabs(buffer[static_cast<size_t>(i)]));
    }
    stb_vorbis_close(vorbis);
    return true;
}

} // namespace pipeline
