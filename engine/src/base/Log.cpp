// Log lines to stderr and to the optional sink.
#include "kite/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kite {

namespace {

// Formats each message once and offers it to stderr and to the sink independently. Verbose lines
// reach stderr only when enabled, but always go to a sink that is set. The settings are
// function-local statics, so they are ready even for logging during static initialisation.
LogSink& sink() {
    static LogSink s;
    return s;
}

bool& toStderr() {
    static bool enabled = true;
    return enabled;
}

bool& verboseToStderr() {
    static bool enabled = false;
    return enabled;
}

void write(bool verbose, const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);

    if (toStderr() && (!verbose || verboseToStderr()))
        std::fprintf(stderr, "%s\n", line.c_str());
    if (sink())
        sink()(line);
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(false, format, args);
    va_end(args);
}

void logVerbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(true, format, args);
    va_end(args);
}

void setVerboseLog(bool enabled) {
    verboseToStderr() = enabled;
}

// Returns the previous sink so that a caller can put it back later.
LogSink setLogSink(LogSink newSink) {
    LogSink old = std::move(sink());
    sink() = std::move(newSink);
    return old;
}

void setLogToStderr(bool enabled) {
    toStderr() = enabled;
}

} // namespace kite
