// Deterministic frame scheduler: per-frame updates by priority, then timers in
// registration order. Time only moves by the `dt` handed to `update`.
#pragma once

#include "kite/InlineFunction.h"
#include "kite/PointerSet.h"
#include "kite/Ref.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite {

// `repeat` value for timers that never stop.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

using ScheduleCallback = InlineFunction<void(float dt)>;

class Scheduler : public Ref {
public:
    // Priority of the action manager's update: before every other update.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Registers `callback` to run once per frame. Lower priorities run first; equal
    // priorities run in registration order. A target has at most one update: a
    // second registration replaces the first.
    void scheduleUpdate(const void* target, int priority, bool paused, ScheduleCallback callback);
    void unscheduleUpdate(const void* target);

    // Registers a timer. `interval` 0 fires every frame. `repeat` counts the calls
    // after the first (so `repeat` 3 means four calls); `delay` postpones the first
    // call. A timer registered during a frame starts counting in the next frame.
    // Scheduling a key that `target` already has only updates its interval.
    void schedule(ScheduleCallback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // A paused target keeps its updates and timers but they do not run or age.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs one frame of `dt` seconds. Safe against (un)scheduling from inside callbacks.
    void update(float dt);

    // Runs `fn` once at the start of the next `update`, outside any target.
    void performFunctionInNextFrame(std::function<void()> fn);

private:
    struct UpdateEntry;
    struct TimerEntry;
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;
    std::vector<std::unique_ptr<TimerEntry>> m_timers;
    PointerSet m_pausedTargets;
    // Targets that ever scheduled something since their last `unscheduleAllForTarget`.
    PointerSet m_scheduledTargets;
    std::vector<std::function<void()>> m_nextFrame;
    bool m_updating = false;
    bool m_needsPurge = false;
    unsigned long m_registrationCounter = 0;

    // Entries purged are kept for the next registrations, so scheduling in play allocates
    // only to grow.
    std::vector<std::unique_ptr<UpdateEntry>> m_spareUpdates;
    std::vector<std::unique_ptr<TimerEntry>> m_spareTimers;

    void purge();
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    template <class Entry>
    static std::unique_ptr<Entry> takeSpare(std::vector<std::unique_ptr<Entry>>& spares);
    template <class Entry>
    static void keepRemoved(std::vector<std::unique_ptr<Entry>>& entries,
                            std::vector<std::unique_ptr<Entry>>& spares);
};

} // namespace kite
