// One key of a config record: its JSON name, how it is read, and the member it fills.
// A record's keys are listed in reading order; the last one is its gate key. A key may also
// carry the limits of sane content, so that a table that would stall or break a run is
// refused at load rather than found out in a battle.
#pragma once

#include "kite/Vec2.h"

#include <climits>
#include <string>
#include <vector>

enum class ConfigFieldKind {
    Int,
    ScaledInt, // An integer multiplied by the loader's scale and truncated.
    String,
    IntList,
    Point,      // A two-element integer array.
    PointList,  // A flat integer array x0, y0, x1, y1 ...
    StringList, // Top-level lists of names only; no record holds one.
};

// The sane range of a key. Integers and each element of an integer list lie in
// [minValue, maxValue] as written in the file (before any scaling); an integer list holds
// [minCount, maxCount] elements and, when `parallelKey` is set, exactly as many as that other
// integer list of the same record.
struct ConfigLimits {
    int minValue = INT_MIN;
    int maxValue = INT_MAX;
    int minCount = 0;
    int maxCount = INT_MAX;
    const char* parallelKey = nullptr;

    bool any() const {
        return minValue != INT_MIN || maxValue != INT_MAX || minCount != 0 || maxCount != INT_MAX ||
               parallelKey != nullptr;
    }
};

template <class T> struct ConfigField {
    const char* key = "";
    ConfigFieldKind kind = ConfigFieldKind::Int;
    int T::*intMember = nullptr;
    std::string T::*stringMember = nullptr;
    std::vector<int> T::*intListMember = nullptr;
    kite::Vec2 T::*pointMember = nullptr;
    std::vector<kite::Vec2> T::*pointListMember = nullptr;
    ConfigLimits limits;

    ConfigField within(int lowest, int highest) const {
        ConfigField f = *this;
        f.limits.minValue = lowest;
        f.limits.maxValue = highest;
        return f;
    }
    ConfigField counts(int fewest, int most) const {
        ConfigField f = *this;
        f.limits.minCount = fewest;
        f.limits.maxCount = most;
        return f;
    }
    ConfigField parallelTo(const char* otherKey) const {
        ConfigField f = *this;
        f.limits.parallelKey = otherKey;
        return f;
    }

    static ConfigField of(const char* key, int T::*member) {
        ConfigField f;
        f.key = key;
        f.kind = ConfigFieldKind::Int;
        f.intMember = member;
        return f;
    }
    static ConfigField scaled(const char* key, int T::*member) {
        ConfigField f = of(key, member);
        f.kind = ConfigFieldKind::ScaledInt;
        return f;
    }
    static ConfigField of(const char* key, std::string T::*member) {
        ConfigField f;
        f.key = key;
        f.kind = ConfigFieldKind::String;
        f.stringMember = member;
        return f;
    }
    static ConfigField of(const char* key, std::vector<int> T::*member) {
        ConfigField f;
        f.key = key;
        f.kind = ConfigFieldKind::IntList;
        f.intListMember = member;
        return f;
    }
    static ConfigField of(const char* key, kite::Vec2 T::*member) {
        ConfigField f;
        f.key = key;
        f.kind = ConfigFieldKind::Point;
        f.pointMember = member;
        return f;
    }
    static ConfigField of(const char* key, std::vector<kite::Vec2> T::*member) {
        ConfigField f;
        f.key = key;
        f.kind = ConfigFieldKind::PointList;
        f.pointListMember = member;
        return f;
    }
};

template <class T> using ConfigFieldList = std::vector<ConfigField<T>>;
