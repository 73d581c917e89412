/*
 * Writes a text trace of the run: a header at launch, then after each tick an "f" line and what
 * Application::describeState reports. TraceLines turns that report into text, writing objects at
 * once and holding counters back for one closing line. beforeLaunch must have opened the file
 * before afterTick uses it, and finish decides whether the trace counts as written.
 */
#include "TraceWriter.h"

#include "SceneName.h"

#include "kite/Application.h"
#include "kite/Director.h"
#include "kite/Scene.h"
#include "kite/StateSink.h"

#include <cinttypes>
#include <string>

namespace {

// Positions to a tenth of a design unit: enough to follow a formation, a third of the bytes.
class TraceLines : public kite::StateSink {
public:
    explicit TraceLines(std::FILE* file) : m_file(file) {}
    void object(char kind, float x, float y, int64_t a, int64_t b) override {
        std::fprintf(m_file, "%c %.1f %.1f %" PRId64 " %" PRId64 "\n", kind, static_cast<double>(x),
                     static_cast<double>(y), a, b);
    }
    void counter(const char* name, int64_t value) override {
        m_counters += std::string(" ") + name + "=" + std::to_string(value);
    }
    // Counters score 10 and lives 3 come out as "c score=10 lives=3"; with no counters the line is
    // a bare "c".
    void endFrame() { std::fprintf(m_file, "c%s\n", m_counters.c_str()); }

private:
    std::FILE* m_file;
    std::string m_counters;
};

} // namespace

TraceWriter::TraceWriter(std::string path, std::string header, const kite::Application& app)
    : m_path(std::move(path)), m_header(std::move(header)), m_app(app) {}

TraceWriter::~TraceWriter() {
    if (m_file)
        std::fclose(m_file);
}

bool TraceWriter::beforeLaunch(std::string& error) {
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file) {
        error = "--trace " + m_path + ": cannot be written";
        return false;
    }
    std::fprintf(m_file, "skyraid-trace 1 %s\n", m_header.c_str());
    return true;
}

bool TraceWriter::afterTick(long long frame, std::string& error) {
    const kite::Director* director = kite::Director::getInstance();
    const kite::Scene* scene = director->isEnded() ? nullptr : director->getRunningScene();
    std::fprintf(m_file, "f %lld %s\n", frame, scene ? sceneClassName(scene).c_str() : "-");
    if (!scene)
        return true;
    // A new sink each tick starts with empty counters, so none carry over from the tick before.
    TraceLines lines(m_file);
    m_app.describeState(lines);
    lines.endFrame();
    return true;
}

bool TraceWriter::finish(long long frames, std::string& error) {
    // Buffered text may fail only when it is flushed, so the flush comes before the error check.
    const bool written = m_file && std::fflush(m_file) == 0 && !std::ferror(m_file);
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    if (!written)
        error = "--trace " + m_path + ": writing failed";
    return written;
}
