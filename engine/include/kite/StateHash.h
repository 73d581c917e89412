// A 64-bit FNV-1a hash of what a game lists of its state (and of anything else fed to it), for
// checking that two runs of the same seed and input are the same run. Positions are hashed by
// their exact bits: the smallest drift shows.
#pragma once

#include "kite/StateSink.h"

#include <cstdint>
#include <string>

namespace kite {

class StateHash : public StateSink {
public:
    void object(char kind, float x, float y, int64_t a, int64_t b) override;
    void counter(const char* name, int64_t value) override;

    void addBytes(const void* data, size_t size);
    void addInteger(int64_t value) { addBytes(&value, sizeof(value)); }
    void addText(const std::string& text);
    uint64_t value() const { return m_value; }
    // Sixteen lower-case hex digits.
    static std::string toHex(uint64_t value);

private:
    void addFloat(float value);

    uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace kite
