// Where a game lists the state a run is made of, once a frame when asked: its objects (a kind
// letter, a position in design units and two integers of the kind's own meaning) and its named
// counters. A hasher folds them into one number, a trace writes them down; the engine knows no
// kinds of its own.
#pragma once

#include <cstdint>

namespace kite {

class StateSink {
public:
    virtual ~StateSink() = default;
    virtual void object(char kind, float x, float y, int64_t a, int64_t b) = 0;
    // `name` is a literal that lives as long as the program.
    virtual void counter(const char* name, int64_t value) = 0;
};

} // namespace kite
