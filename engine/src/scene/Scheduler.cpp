// The frame scheduler. Entries removed while a frame runs are only marked, and the
// lists are compacted after the frame, so callbacks may (un)schedule anything.
#include "kite/Scheduler.h"

#include <algorithm>

namespace kite {

namespace {
// Frame times are sums of 1/60; the tolerance keeps "every 0.2 s" on every 12th frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    unsigned long order;
    ScheduleCallback callback;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    const void* target;
    std::string key;
    ScheduleCallback callback;
    double interval;
    unsigned repeat;
    double delay;
    double elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay;
    bool removed = false;
    bool fresh = true; // Registered during the current frame: starts next frame.
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, ScheduleCallback callback) {
    m_scheduledTargets.insert(target);
    unscheduleUpdate(target);
    std::unique_ptr<UpdateEntry> entry = takeSpare(m_spareUpdates);
    entry->target = target;
    entry->priority = priority;
    entry->order = ++m_registrationCounter;
    entry->callback = std::move(callback);
    if (paused)
        pauseTarget(target);
    if (m_updating) {
        // Joins the sorted list after this frame, so running indices stay valid.
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // Sorted by (priority, order); new entries sort after equal priorities.
    int priority = entry->priority;
    auto it = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(it, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : m_pendingUpdates)
        if (entry->target == target)
            entry->removed = true;
    for (auto& entry : m_updates) {
        if (entry->target == target && !entry->removed) {
            entry->removed = true;
            m_needsPurge = true;
        }
    }
    if (!m_updating)
        purge();
}

void Scheduler::schedule(ScheduleCallback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    m_scheduledTargets.insert(target);
    for (auto& timer : m_timers) {
        if (timer->target == target && timer->key == key && !timer->removed) {
            timer->interval = interval;
            return;
        }
    }
    std::unique_ptr<TimerEntry> timer = takeSpare(m_spareTimers);
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->elapsed = 0;
    timer->timesExecuted = 0;
    timer->useDelay = delay > 0;
    timer->fresh = m_updating;
    m_timers.push_back(std::move(timer));
    if (paused)
        pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target && timer->key == key && !timer->removed) {
            timer->removed = true;
            m_needsPurge = true;
        }
    }
    if (!m_updating)
        purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Most nodes (every bullet) never schedule anything: nothing to walk for them.
    if (m_scheduledTargets.count(target) == 0) {
        m_pausedTargets.erase(target);
        return;
    }
    m_scheduledTargets.erase(target);
    for (auto& timer : m_timers)
        if (timer->target == target)
            timer->removed = true;
    for (auto& entry : m_updates)
        if (entry->target == target)
            entry->removed = true;
    for (auto& entry : m_pendingUpdates)
        if (entry->target == target)
            entry->removed = true;
    m_pausedTargets.erase(target);
    m_needsPurge = true;
    if (!m_updating)
        purge();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers)
        timer->removed = true;
    for (auto& entry : m_updates)
        entry->removed = true;
    for (auto& entry : m_pendingUpdates)
        entry->removed = true;
    m_pausedTargets.clear();
    m_scheduledTargets.clear();
    m_needsPurge = true;
    if (!m_updating)
        purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const std::unique_ptr<TimerEntry>& t) {
        return t->target == target && t->key == key && !t->removed;
    });
}

void Scheduler::pauseTarget(const void* target) {
    m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInNextFrame(std::function<void()> fn) {
    m_nextFrame.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    m_updating = true;

    std::vector<std::function<void()>> functions;
    functions.swap(m_nextFrame);
    for (auto& fn : functions)
        fn();
    // The list's capacity comes back for the next frame's functions.
    functions.clear();
    if (m_nextFrame.empty())
        m_nextFrame.swap(functions);

    // Timers appended during the frame are marked fresh and wait for the next one.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry* entry = m_updates[i].get();
        // Called in place: an entry replaced or removed inside is only marked, and no entry
        // is freed before the frame's end (`purge` waits for it).
        if (!entry->removed && !isTargetPaused(entry->target))
            entry->callback(dt);
    }

    size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        TimerEntry* timer = m_timers[i].get();
        if (timer->removed || timer->fresh || isTargetPaused(timer->target))
            continue;
        timer->elapsed += dt;
        auto fire = [&](float passed) {
            ++timer->timesExecuted;
            timer->callback(passed);
            bool exhausted = timer->repeat != kRepeatForever && timer->timesExecuted > timer->repeat;
            if (exhausted && !timer->removed) {
                timer->removed = true;
                m_needsPurge = true;
            }
        };
        bool firedByDelay = false;
        if (timer->useDelay) {
            if (timer->elapsed + kTimeEpsilon < timer->delay)
                continue;
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
            fire(static_cast<float>(timer->delay));
            firedByDelay = true;
        }
        if (timer->interval <= 0) {
            // A zero interval fires once per frame.
            if (!firedByDelay && !timer->removed)
                fire(static_cast<float>(timer->elapsed));
            timer->elapsed = 0;
            continue;
        }
        // A long frame fires as often as the interval fits.
        while (!timer->removed && !isTargetPaused(timer->target) &&
               timer->elapsed + kTimeEpsilon >= timer->interval) {
            timer->elapsed -= timer->interval;
            fire(static_cast<float>(timer->interval));
        }
    }
    for (auto& timer : m_timers)
        timer->fresh = false;

    m_updating = false;
    // Nothing can join the pending list now: the frame is over.
    size_t firstSpare = m_spareUpdates.size();
    for (auto& entry : m_pendingUpdates) {
        if (entry->removed)
            m_spareUpdates.push_back(std::move(entry));
        else
            insertUpdate(std::move(entry));
    }
    m_pendingUpdates.clear();
    for (size_t i = firstSpare; i < m_spareUpdates.size(); ++i)
        m_spareUpdates[i]->callback.reset();
    if (m_needsPurge)
        purge();
}

template <class Entry>
std::unique_ptr<Entry> Scheduler::takeSpare(std::vector<std::unique_ptr<Entry>>& spares) {
    if (spares.empty())
        return std::make_unique<Entry>();
    std::unique_ptr<Entry> entry = std::move(spares.back());
    spares.pop_back();
    entry->removed = false;
    return entry;
}

template <class Entry>
void Scheduler::keepRemoved(std::vector<std::unique_ptr<Entry>>& entries,
                            std::vector<std::unique_ptr<Entry>>& spares) {
    // In order and in place (no sort buffer to allocate).
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->removed)
            spares.push_back(std::move(entries[i]));
        else
            entries[kept++] = std::move(entries[i]);
    }
    entries.resize(kept);
}

void Scheduler::purge() {
    size_t firstUpdate = m_spareUpdates.size();
    size_t firstTimer = m_spareTimers.size();
    keepRemoved(m_updates, m_spareUpdates);
    keepRemoved(m_timers, m_spareTimers);
    m_needsPurge = false;
    // What the callbacks hold goes last, once the lists are consistent: releasing it may run
    // a destructor that unschedules again.
    for (size_t i = firstUpdate; i < m_spareUpdates.size(); ++i)
        m_spareUpdates[i]->callback.reset();
    for (size_t i = firstTimer; i < m_spareTimers.size(); ++i)
        m_spareTimers[i]->callback.reset();
}

} // namespace kite
