// Generated player names: family name and given name joined, never a list's last entry.
#include "DataTestFixture.h"

#include "kite/Random.h"

#include <set>

// A name is a family name joined to a given name from one of four lists, and the random generator
// is seeded so that a run can be repeated. Tiny lists let the first test write out every possible
// result, while the packaged lists force the second to split each name back into its parts. In
// both, the last entry of a longer list must never appear.
class RankNameTest : public DataTest {};

TEST_F(RankNameTest, NeverDrawsTheLastEntryAndOneEntryListsAlwaysGiveIt) {
    useOnlyAssets({{"RankName.json", R"({"last_name": ["Ab", "Cd", "Zz"], "boy_double": ["Xx"],
                                        "boy_single": ["Yy"], "girl_double": ["Ww"], "girl_single": ["Vv"]})"}});
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadRankNameConfigFile());
    kite::Random::getInstance().setSeed(7);
    std::set<std::string> names;
    for (int i = 0; i < 2000; ++i)
        names.insert(data->getRankName());
    // Two usable family names times four given names make eight. "Zz" is last of three and left
    // out, yet a single entry is drawn although it is also the last.
    const std::set<std::string> possible = {"AbXx", "AbYy", "AbWw", "AbVv", "CdXx", "CdYy", "CdWw", "CdVv"};
    EXPECT_EQ(names, possible);
}

TEST_F(RankNameTest, PackagedNamesAreFamilyThenGivenWithNoSeparator) {
    DataManager* data = launch();
    const RankName& lists = data->getRankNameLists();
    kite::Random::getInstance().setSeed(42);
    for (int i = 0; i < 500; ++i) {
        std::string name = data->getRankName();
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string::npos);
        bool split = false;
        // Writing f + 1 < size() skips the last family name and avoids the unsigned wrap that
        // size() - 1 has on an empty list. The search goes on after a failed split, since one
        // family name may begin another.
        for (size_t f = 0; f + 1 < lists.last_name.size() && !split; ++f) {
            const std::string& family = lists.last_name[f];
            if (name.compare(0, family.size(), family) != 0)
                continue;
            std::string given = name.substr(family.size());
            for (const auto* list :
                 {&lists.boy_double, &lists.boy_single, &lists.girl_double, &lists.girl_single})
                split = split || std::find(list->begin(), list->end() - 1, given) != list->end() - 1;
        }
        EXPECT_TRUE(split) << name;
    }
}

TEST_F(RankNameTest, NameIsEmptyUntilOneIsAccepted) {
    DataManager* data = launch();
    EXPECT_EQ(data->getUserName(), "");
    data->setUserName(data->getRankName());
    EXPECT_FALSE(data->getUserName().empty());
}
