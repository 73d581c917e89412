// Generated player names: a family name joined with a one- or two-part given name.
#include "data/DataManager.h"

#include "kite/Random.h"

namespace {

// An entry at truncate(r x (size - 1)): the last entry is never drawn, a one-entry list
// always gives its entry, and an empty list gives nothing.
std::string drawEntry(const std::vector<std::string>& list) {
    if (list.empty())
        return std::string();
    float r = kite::Random::getInstance().uniform();
    size_t index = static_cast<size_t>(r * static_cast<float>(list.size() - 1));
    return list[index < list.size() ? index : 0];
}

} // namespace

std::string DataManager::getRankName() const {
    int kind = static_cast<int>(kite::Random::getInstance().uniform() * 100) % 4;
    const std::vector<std::string>* given[] = {
        &m_tables.rankNames().boy_double, &m_tables.rankNames().girl_double, &m_tables.rankNames().boy_single,
        &m_tables.rankNames().girl_single};
    std::string givenName = drawEntry(*given[kind]);
    std::string familyName = drawEntry(m_tables.rankNames().last_name);
    return familyName + givenName;
}
