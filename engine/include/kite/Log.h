// Logging: printf-style lines to stderr and to an optional sink (tests capture with it).
#pragma once

#include <functional>
#include <string>

namespace kite {

#if defined(__GNUC__)
#define KITE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KITE_PRINTF(fmt, args)
#endif

// Writes one line (a newline is added).
void log(const char* format, ...) KITE_PRINTF(1, 2);
// The same for a frequent line (one per hit, per capture): the sink always sees it, stderr
// only once verbose logging is on.
void logVerbose(const char* format, ...) KITE_PRINTF(1, 2);
void setVerboseLog(bool enabled);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; returns the previous one. The sink sees every line, stderr too.
LogSink setLogSink(LogSink sink);
// Whether lines also go to stderr (tests that expect errors turn it off).
void setLogToStderr(bool enabled);

} // namespace kite
