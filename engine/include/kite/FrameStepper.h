// The desktop loop's pacing: wall-clock time in, a whole number of fixed logic ticks
// out. Logic never sees the wall clock; it only learns how many ticks to run.
#pragma once

namespace kite {

class FrameStepper {
public:
    // `interval` in seconds of game time per tick; at most `maxTicksPerFrame` ticks
    // are run for one displayed frame.
    explicit FrameStepper(double interval = 1.0 / 60.0, int maxTicksPerFrame = 4);

    // Adds `elapsedSeconds` of wall time and returns the ticks now due (0 when less
    // than one interval has gathered). Time beyond the catch-up limit is dropped, so a
    // stall (a dragged window, a debugger) slows the game instead of racing it after.
    // Times within half a millisecond of whole ticks count as whole ticks, so a loop
    // paced by vsync runs the same number of ticks every frame despite clock wobble.
    int advance(double elapsedSeconds);
    // Seconds until the next tick is due.
    double timeToNextTick() const { return m_interval - m_pending; }
    double getInterval() const { return m_interval; }

private:
    double m_interval;
    int m_maxTicks;
    double m_pending = 0; // Wall time gathered towards the next tick, below one interval.
};

} // namespace kite
