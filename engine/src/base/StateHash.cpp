// FNV-1a over the listed state, field by field in a fixed width.
#include "kite/StateHash.h"

#include <cstdio>
#include <cstring>

namespace kite {

// Folds state into one running 64-bit value, xoring in each byte and then multiplying, so the
// order of calls changes the result. Text and floats are reduced to bytes first, and toHex prints
// a value as fixed-width hex.
void StateHash::addBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        m_value ^= bytes[i];
        m_value *= 0x100000001b3ull;
    }
}

void StateHash::addText(const std::string& text) {
    // The length first keeps "ab", "c" apart from "a", "bc".
    addInteger(static_cast<int64_t>(text.size()));
    addBytes(text.data(), text.size());
}

void StateHash::addFloat(float value) {
    uint32_t bits = 0;
    // Hashes the bit pattern, so 0.0 and -0.0 differ.
    std::memcpy(&bits, &value, sizeof(bits));
    addBytes(&bits, sizeof(bits));
}

void StateHash::object(char kind, float x, float y, int64_t a, int64_t b) {
    addBytes(&kind, 1);
    addFloat(x);
    addFloat(y);
    addInteger(a);
    addInteger(b);
}

void StateHash::counter(const char* name, int64_t value) {
    addText(name);
    addInteger(value);
}

std::string StateHash::toHex(uint64_t value) {
    // Sixteen zero-padded digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace kite
