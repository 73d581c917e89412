// The game's one random stream: the 48-bit linear congruential generator of the C
// library's `lrand48` (a = 0x5DEECE66D, c = 0xB), so a seed replays the same run.
#pragma once

#include <cstdint>

namespace kite {

class Random {
public:
    // The process-wide stream every game draw comes from.
    static Random& getInstance();

    explicit Random(int64_t seed = 0) { setSeed(seed); }
    // As `srand48`: the low 32 bits of `seed` become the high bits of the state.
    void setSeed(int64_t seed);
    // Non-negative 31-bit output, as `lrand48`.
    int32_t nextInt();
    // `nextInt() / 2^31`, in [0, 1).
    float uniform();
    // An integer in [low, high], both inclusive; `low` when the range is empty.
    int32_t rangeInt(int32_t low, int32_t high);
    uint64_t getState() const { return m_state; }

private:
    uint64_t m_state = 0;
};

} // namespace kite
