// The lrand48-compatible stream.
#include "kite/Random.h"

namespace kite {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
} // namespace

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

void Random::setSeed(int64_t seed) {
    m_state = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | 0x330E;
}

int32_t Random::nextInt() {
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return static_cast<int32_t>(m_state >> 17);
}

float Random::uniform() {
    // Done in double so that outputs close to 2^31 never round up to 1.0f.
    double value = static_cast<double>(nextInt()) / 2147483648.0;
    float result = static_cast<float>(value);
    return result < 1.0f ? result : 0.99999994f;
}

int32_t Random::rangeInt(int32_t low, int32_t high) {
    if (high <= low)
        return low;
    int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int32_t>(low + nextInt() % span);
}

} // namespace kite
