// The profile's save in the engine's key-value store: every key with its default and range,
// the reading of damaged values (logged, then read as the nearest valid value), and the
// merge of a session that played on the defaults because the store could not be read at
// launch. It reads into and writes from the profile and the upgrade levels of the heroes.
#pragma once

#include "data/LevelRecords.h"
#include "data/PlaneRecords.h"
#include "data/PlayerProfile.h"

#include <string>
#include <utility>
#include <vector>

class ProfileStore {
public:
    // `para` gives the stock's defaults, `levels` the campaign's length (the clear count's top).
    ProfileStore(PlayerProfile& profile, std::vector<HeroAttributes>& heroes, const Para& para,
                 const std::vector<Tollgate>& levels);

    // Reads every key; absent keys read as their defaults.
    void read();
    // Writes every key and flushes once; false when the store could not flush.
    bool write();
    // Key -> value as saved, in the order of the save file.
    std::vector<std::pair<std::string, std::string>> summary() const;

private:
    struct IntKey {
        const char* key;
        int PlayerProfile::*member;
        int defaultValue;
        int minValue;
        int maxValue;
    };
    std::vector<IntKey> intKeys() const;
    static std::string heroKey(const HeroAttributes& hero);

    PlayerProfile& m_profile;
    std::vector<HeroAttributes>& m_heroes;
    const Para& m_para;
    const std::vector<Tollgate>& m_levels;
    // Whether the profile in memory was read from the store, not made of defaults: one
    // read late must be merged with what this session did meanwhile.
    bool m_fromStore = false;
};
