// Runs sox, the sound tool the pipeline leaves effects and Vorbis encoding to, and moves
// samples to and from it as raw 32-bit float mono files.
#pragma once

#include <string>
#include <vector>

namespace pipeline {

class Sox {
public:
    explicit Sox(std::string program) : m_program(std::move(program)) {}

    // Runs sox with `arguments` (always in repeatable mode, so noise and file headers are
    // the same on every run). False, with the command in `error`, when it fails.
    bool run(const std::vector<std::string>& arguments, std::string& error) const;

    // sox words for a raw float file of `rate` mono samples.
    static std::vector<std::string> rawFormat(int rate);
    static bool writeSamples(const std::string& path, const std::vector<float>& samples, std::string& error);
    static bool readSamples(const std::string& path, std::vector<float>& samples, std::string& error);
    // The decoded Ogg Vorbis file: its peak magnitude and length in samples.
    static bool measureOgg(const std::string& path, float& peak, size_t& samples, std::string& error);

private:
    std::string m_program;
};

} // namespace pipeline
