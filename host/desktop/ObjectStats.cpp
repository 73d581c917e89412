/*
 * Counts the game's objects tick by tick and turns the counts into the report's figures. After
 * each tick the game describes its state into a fresh KindCounter, whose totals are added to one
 * list per kind. The lists share a single length, the number of frames of play, so a kind that was
 * absent must be filled up with zeros. describe() then sorts copies of them for the percentiles.
 */
#include "ObjectStats.h"

#include "kite/Application.h"
#include "kite/Director.h"
#include "kite/RunReport.h"
#include "kite/StateSink.h"

#include <algorithm>
#include <cstring>

namespace {

// Tallies one description of the state. `inPlay` starts true, so a game without that counter has
// all its frames counted as play.
class KindCounter : public kite::StateSink {
public:
    void object(char kind, float, float, int64_t, int64_t) override { ++counts[kind]; }
    void counter(const char* name, int64_t value) override {
        if (std::strcmp(name, "in_play") == 0)
            inPlay = value != 0;
        else
            counters[name] = value;
    }
    std::map<char, int> counts;
    std::map<std::string, int64_t> counters;
    bool inPlay = true;
};

// The value at `share` (0 to 1) of the sorted counts, nearest rank.
int percentile(std::vector<int> sorted, double share) {
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    // Four counts at share 0.5 give index 2, the third smallest; the min below keeps a share of 1
    // inside the list.
    size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()));
    return sorted[std::min(rank, sorted.size() - 1)];
}

} // namespace

bool ObjectStats::afterTick(long long frame, std::string& error) {
    if (kite::Director::getInstance()->isEnded())
        return true;
    KindCounter counter;
    m_app.describeState(counter);
    // First sightings are noted outside play too, in ticks of the run.
    for (const auto& [letter, count] : counter.counts) {
        Kind& kind = m_kinds[letter];
        if (kind.firstFrame == 0)
            kind.firstFrame = frame;
    }
    if (!counter.inPlay)
        return true;
    ++m_framesOfPlay;
    m_lastCounters = std::move(counter.counters);
    for (const auto& [letter, count] : counter.counts) {
        Kind& kind = m_kinds[letter];
        // A kind first seen on the fifth frame of play gets four zeros before its count.
        kind.perFrame.resize(static_cast<size_t>(m_framesOfPlay), 0);
        kind.perFrame.back() = count;
    }
    return true;
}

void ObjectStats::describe(kite::RunReport& report) const {
    kite::RunReport& objects = report.object("objects");
    objects.set("frames_of_play", m_framesOfPlay);
    kite::RunReport& counters = objects.object("at_end_of_play");
    for (const auto& [name, value] : m_lastCounters)
        counters.set(name, static_cast<long long>(value));
    for (const auto& [letter, kind] : m_kinds) {
        std::vector<int> counts = kind.perFrame;
        // Adds the zeros of a kind that was gone before play ended.
        counts.resize(static_cast<size_t>(m_framesOfPlay), 0);
        kite::RunReport& entry = objects.object(std::string(1, letter));
        entry.set("first_frame", kind.firstFrame);
        entry.set("median", percentile(counts, 0.5));
        entry.set("p99", percentile(counts, 0.99));
        entry.set("max", counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end()));
    }
}
