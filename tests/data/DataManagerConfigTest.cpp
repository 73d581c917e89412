// The config loader: key orders, scaling, gate keys, the point readers and the reports of
// broken files.
#include "DataTestFixture.h"

#include "data/ConfigRecordReader.h"

#include <rapidjson/document.h>

namespace {

// Counts the lines that contain all the given parts, in any order. An omitted part is the empty
// string, which find() locates in any line, so it does not narrow the result. Each true condition
// adds 1 to n.
size_t linesWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "",
                 const std::string& c = "") {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(a) != std::string::npos && line.find(b) != std::string::npos &&
             line.find(c) != std::string::npos;
    return n;
}

// One complete bullet record, placed in front of the altered ones. Tests can repeat it although
// its id stays 1, because the loader numbers records by position.
const char* const kBullet = R"({"id": 1, "image": "b.png", "power": 10, "trace": 0, "anim_index": 0})";

} // namespace

// Runs the loader on small files written in the tests. A record without its gate key is skipped
// and the load still succeeds, while other missing or wrong keys make the load return false;
// errors() and skipped() keep the two apart.
class ConfigLoaderTest : public DataTest {
protected:
    // Makes the given text the sole asset and then loads it with the matching record reader. The
    // file is registered by its bare name but loaded from under config/, which is also how the
    // reports name it. The result is false as soon as an error was recorded, even if records were
    // kept.
    bool load(const std::string& fileName, const std::string& text, DataManager::RecordReader reader,
              const char* rootKey) {
        useOnlyAssets({{fileName, text}});
        return DataManager::getInstance()->loadConfigFileCore(reader, "config/" + fileName, rootKey);
    }
    const std::vector<std::string>& errors() { return DataManager::getInstance()->getConfigErrors(); }
    const std::vector<std::string>& skipped() { return DataManager::getInstance()->getSkippedRecords(); }
};

// The inputs are odd so that the rounding shows: 31 halves to 15.5 and becomes 15, 7 becomes 3 and
// 41 becomes 20. Rounding down instead of towards zero would turn -31 into -16. The angle and the
// velocities keep their 31.
TEST_F(ConfigLoaderTest, ScaledKeysAreHalvedAndTruncatedOthersKeptAsWritten) {
    ASSERT_TRUE(
        load("BulletForm_Line.json",
             R"({"BulletForm_Line": [{"id": 1, "bullet_count": 3, "min_velocity": 31, "max_velocity": 31,
                        "x": 31, "y": -31, "radius": 7, "interval": 41, "angle": 31, "velocity_change": 31}]})",
             &DataManager::getBulletForm_Line_Attr, "BulletForm_Line"));
    ASSERT_EQ(g_bulletForm_Line.size(), 1u);
    const BulletForm_Line& line = g_bulletForm_Line[0];
    EXPECT_EQ(line.x, 15);  // 15.5 truncated.
    EXPECT_EQ(line.y, -15); // Truncated towards zero.
    EXPECT_EQ(line.radius, 3);
    EXPECT_EQ(line.interval, 20);
    EXPECT_EQ(line.angle, 31);
    EXPECT_EQ(line.min_velocity, 31);
    EXPECT_EQ(line.max_velocity, 31);
    EXPECT_EQ(line.velocity_change, 31);
}

// The same key is treated differently by two readers: an interval of 15 stays 15 in a sector,
// where it is an angle, and becomes 7 in a triangle, where it is a distance. A shared reader for
// both tables would break one of them.
TEST_F(ConfigLoaderTest, SectorAngleStepIsNotScaledButTriangleSpacingIs) {
    ASSERT_TRUE(
        load("BulletForm_Sector.json",
             R"({"BulletForm_Sector": [{"id": 1, "bullet_count": 5, "min_velocity": 1, "max_velocity": 2,
                        "x": 9, "y": 9, "radius": 9, "start_angle": 250, "interval": 15, "time_interval": 9,
                        "velocity_change": 0}]})",
             &DataManager::getBulletForm_Sector_Attr, "BulletForm_Sector"));
    EXPECT_EQ(g_bulletForm_Sector.at(0).interval, 15);
    EXPECT_EQ(g_bulletForm_Sector.at(0).radius, 4);
    EXPECT_EQ(g_bulletForm_Sector.at(0).time_interval, 9);
    // This load swaps the asset for the triangle file, so the sector results had to be checked
    // before or would rest on a file no longer present.
    ASSERT_TRUE(
        load("BulletForm_Triangle.json",
             R"({"BulletForm_Triangle": [{"id": 1, "bullet_count": 5, "min_velocity": 1, "max_velocity": 2,
                        "x": 0, "y": 0, "radius": 0, "delta": 21, "interval": 15, "angle": 90,
                        "velocity_change": 0}]})",
             &DataManager::getBulletForm_Triangle_Attr, "BulletForm_Triangle"));
    EXPECT_EQ(g_bulletForm_Triangle.at(0).delta, 10);
    EXPECT_EQ(g_bulletForm_Triangle.at(0).interval, 7);
}

// The gate key of a bullet is anim_index. Losing record 2 moves the third record into the second
// row, so references by id to later rows would then reach a different bullet.
TEST_F(ConfigLoaderTest, RecordWithoutGateKeyIsSkippedAndLaterIdsShift) {
    ASSERT_TRUE(load("Bullet.json", std::string(R"({"Bullet": [)") + kBullet + R"(,
                        {"id": 2, "image": "two.png", "power": 20, "trace": 0},
                        {"id": 3, "image": "three.png", "power": 30, "trace": 1, "anim_index": 24}]})",
                     &DataManager::getBulletAttr, "Bullet"));
    ASSERT_EQ(g_bulletAttributes.size(), 2u);
    // Record 2 of the table is now the file's third record; its own "id" is ignored.
    EXPECT_EQ(g_bulletAttributes[1].image, "three.png");
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(skipped().size(), 1u);
    // The report counts records from one by their place in the file, so the gap is record 2 even
    // though that row number is filled again in the table.
    EXPECT_EQ(linesWith(skipped(), "config/Bullet.json", "record 2", "\"anim_index\" is missing"), 1u);
    EXPECT_EQ(linesWith(m_log.lines(), "anim_index"), 1u);
    // The latest load is the last entry, and it counts the records kept, here 2 out of 3.
    EXPECT_EQ(DataManager::getInstance()->getConfigRecordCounts().back(),
              std::make_pair(std::string("Bullet"), 2));
}

// For a wave the gate key is special. A value of the wrong type counts like a missing one: the
// record is dropped and reported as skipped, and the load still returns true.
TEST_F(ConfigLoaderTest, MistypedGateKeySkipsTheRecord) {
    ASSERT_TRUE(load("PlaneFormation.json",
                     R"({"PlaneFormation": [{"id": 1, "plane_id": 1, "formation_type": 1, "formation_id": 1,
                        "special": 5}]})",
                     &DataManager::getPlaneFormation_Attr, "PlaneFormation"));
    EXPECT_TRUE(g_planeFormation.empty());
    EXPECT_EQ(linesWith(skipped(), "config/PlaneFormation.json", "record 1", "\"special\" is not a string"),
              1u);
}

TEST_F(ConfigLoaderTest, MissingOrMistypedOtherKeyIsOneErrorAndNeverAnUndefinedValue) {
    // HP is a string here and is not converted, although "100" looks like a number. The load
    // returns false, but reading goes on past the first bad key.
    EXPECT_FALSE(load("EnemyPlane.json",
                      R"({"EnemyPlane": [{"id": 1, "image": "p.png", "HP": "100", "type": 1,
                         "shoot_delay": [1, 2], "shoot_interval": [3, "x"], "bullet_formation_id": [4, 5]}]})",
                      &DataManager::getEnemyPlaneAttr, "EnemyPlane"));
    // The gate key was read, so the record is kept, with zero values where keys failed.
    ASSERT_EQ(g_planeAttributes.size(), 1u);
    EXPECT_EQ(g_planeAttributes[0].HP, 0);
    // One wrong element discards the whole list, so the 3 that was fine is not kept either.
    EXPECT_TRUE(g_planeAttributes[0].shoot_interval.empty());
    EXPECT_EQ(g_planeAttributes[0].shoot_delay, (std::vector<int>{1, 2}));
    // Exactly two, one for each bad key. The emptied interval list no longer matches the two guns
    // in length, but that must not bring a third message.
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(linesWith(errors(), "config/EnemyPlane.json", "record 1", "\"HP\" is not an integer"), 1u);
    EXPECT_EQ(linesWith(errors(), "\"shoot_interval\" is not an array of integers"), 1u);
    EXPECT_EQ(linesWith(m_log.lines(), "\"HP\""), 1u);
}

TEST_F(ConfigLoaderTest, MissingKeyNamesFileRecordAndKey) {
    // The gate key is present in the third record, so the missing power is an error and the record
    // stays in the table, as the size of 3 below shows.
    EXPECT_FALSE(load("Bullet.json", std::string(R"({"Bullet": [)") + kBullet + "," + kBullet + R"(,
                         {"id": 3, "image": "x.png", "trace": 0, "anim_index": 0}]})",
                      &DataManager::getBulletAttr, "Bullet"));
    EXPECT_EQ(g_bulletAttributes.size(), 3u);
    ASSERT_EQ(errors().size(), 1u);
    // Compared as a whole, so this line fixes the wording and the order of file, record and key.
    EXPECT_EQ(errors()[0], "config/Bullet.json: record 3: key \"power\" is missing");
}

TEST_F(ConfigLoaderTest, PointsReadFromTwoIntegersAndPointListsFromPairs) {
    ASSERT_TRUE(load("Wing.json", R"({"Wing": [{"id": 1, "plane_id": [3, 4], "pos": [10, 90]}]})",
                     &DataManager::getWingAttr, "Wing"));
    EXPECT_EQ(g_wingAttributes.at(0).pos, kite::Vec2(10, 90));
    EXPECT_EQ(g_wingAttributes.at(0).plane_id, (std::vector<int>{3, 4}));

    // From here on the point readers are called directly on a parsed object, without a file or a
    // table in between.
    rapidjson::Document record;
    record.Parse(R"({"even": [1, 2, -3, 4], "odd": [1, 2, 3, 4, 5], "short": [7], "text": "no"})");
    std::vector<kite::Vec2> points;
    // Values are taken two at a time, so 1, 2, -3, 4 become (1, 2) and (-3, 4).
    EXPECT_TRUE(ConfigRecordReader::getAttributeArrayCore(record, points, "even"));
    EXPECT_EQ(points, (std::vector<kite::Vec2>{{1, 2}, {-3, 4}}));
    // Emptied first, so that the check after the failing call shows that nothing was added, not
    // even the pairs that were complete.
    points.clear();
    EXPECT_FALSE(ConfigRecordReader::getAttributeArrayCore(record, points, "odd"));
    EXPECT_TRUE(points.empty());
    // Starts from a value that is not the default, so the last check can tell an untouched point
    // from one that was reset to zero.
    kite::Vec2 point(5, 5);
    EXPECT_FALSE(ConfigRecordReader::getAttributeCore(record, point, "short"));
    EXPECT_FALSE(ConfigRecordReader::getAttributeCore(record, point, "text"));
    EXPECT_FALSE(ConfigRecordReader::getAttributeCore(record, point, "absent"));
    EXPECT_EQ(point, kite::Vec2(5, 5));
}

// Five numbers cannot form pairs, so the whole list stays empty instead of keeping two points.
// This gives a warning in the log and no error: the load returns true and the keys after fire_pos
// are still read.
TEST_F(ConfigLoaderTest, OddFirePositionsLeaveTheListEmptyButKeepTheHero) {
    ASSERT_TRUE(load("HeroPlane.json",
                     R"({"HeroPlane": [{"id": 1, "HP": 900, "plane_id": [1], "wing_id": [1],
                        "fire_pos": [1, 2, 3, 4, 5], "gold_base": 1, "shield_base": 2, "power_base": 3,
                        "wing_base": 4, "bomb_base": 5, "crazy_base": 6, "offset_x": 7, "offset_y": 8}]})",
                     &DataManager::getHeroAttr, "HeroPlane"));
    ASSERT_EQ(g_heroAttributes.size(), 1u);
    EXPECT_TRUE(g_heroAttributes[0].fire_pos.empty());
    EXPECT_EQ(g_heroAttributes[0].shield_base, 2);
    EXPECT_EQ(g_heroAttributes[0].power_base, 3);
    EXPECT_EQ(g_heroAttributes[0].offset_y, 8);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(linesWith(m_log.lines(), "warning", "record 1", "\"fire_pos\" holds an odd number"), 1u);
}

TEST_F(ConfigLoaderTest, CurvePointsAreFloatsOfTheIntegers) {
    ASSERT_TRUE(
        load("PlaneForm_Curve.json",
             R"({"PlaneForm_Curve": [{"id": 1, "plane_count": 5, "x": -10, "y": 85, "time_interval": 300,
                        "start_angle": 300, "rot_angle": 20, "control_pt1": [10, 90], "control_pt2": [40, -5],
                        "end_pt": [110, 60], "move_time": 3000, "wait_time": 0, "velocity_change": 0}]})",
             &DataManager::getPlaneForm_Curve_Attr, "PlaneForm_Curve"));
    // The coordinates come through unhalved, 10 as 10.0. Comparing floats exactly is sound here
    // because small whole numbers have an exact float value.
    EXPECT_EQ(g_planeForm_Curve.at(0).control_pt1, kite::Vec2(10.0f, 90.0f));
    EXPECT_EQ(g_planeForm_Curve.at(0).control_pt2, kite::Vec2(40.0f, -5.0f));
}

// One damaged file and the report it must cause. A null text stands for no file, which differs
// from an empty text: that file exists but does not parse.
struct BrokenFileCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    const char* text; // nullptr: no file at all.
    // A part of the message, not the whole of it; the test looks for the file name separately.
    const char* expected;
};

// Combines the loader fixture with the parameter interface, so the test body can use GetParam()
// along with errors() and m_log.
class BrokenFileTest : public ConfigLoaderTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, IsReportedOnceNamingTheFile) {
    const BrokenFileCase& c = GetParam();
    // The assets are set here and not through load(), which takes a std::string and cannot be
    // given a null pointer for the missing file.
    if (c.text)
        useOnlyAssets({{"Bullet.json", c.text}});
    else
        useOnlyAssets({});
    EXPECT_FALSE(DataManager::getInstance()->loadConfigFileCore(&DataManager::getBulletAttr,
                                                                "config/Bullet.json", "Bullet"));
    EXPECT_TRUE(g_bulletAttributes.empty());
    // One cause must give one error, and the ASSERT also makes sure that errors()[0] exists for
    // the message below.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(linesWith(errors(), "config/Bullet.json", c.expected), 1u) << errors()[0];
    EXPECT_EQ(linesWith(m_log.lines(), "Bullet.json"), 1u);
}

// The offset in a parse error counts characters from 0: in the unparsable text the first comma
// after the 1 is at 20, and the second one, where a key should start, at 21. The function at the
// end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(
        BrokenFileCase{"Missing", nullptr, "cannot be read"},
        BrokenFileCase{"Unparsable", R"({"Bullet": [{"id": 1,, }]})", "JSON parse error at offset 21"},
        BrokenFileCase{"Empty", "", "JSON parse error at offset 0"},
        BrokenFileCase{"NoRootKey", R"({"Bullets": []})", "root key \"Bullet\" is missing"},
        BrokenFileCase{"RootNotArray", R"({"Bullet": {"id": 1}})", "not an array"},
        BrokenFileCase{"NotAnObject", R"([1, 2])", "not a JSON object"},
        BrokenFileCase{"RecordNotObject", R"({"Bullet": [3]})", "record 1 is not a JSON object"}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigLoaderTest, ParametersWithoutGateKeyAreNotUsed) {
    // Starts from the packaged file and renames one key, so reward_speed is the only thing missing
    // and must be what the report is about.
    std::string para = replaced(packagedConfig("Parameter.json"), "\"reward_speed\"", "\"rewardSpeed\"");
    useOnlyAssets({{"Parameter.json", para}});
    DataManager* data = DataManager::getInstance();
    EXPECT_FALSE(data->loadInitPara());
    // The other keys are intact, yet life reads 0: without the gate key none of the file's values
    // are taken over.
    EXPECT_EQ(data->getPara().life, 0);
    EXPECT_EQ(
        linesWith(errors(), "config/Parameter.json", "\"reward_speed\" is missing", "nothing of it is used"),
        1u);
}

TEST_F(ConfigLoaderTest, ParametersReadInTheirKeyOrder) {
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadInitPara());
    const Para& para = data->getPara();
    // These numbers are those of the packaged Parameter.json, so rebalancing that file means
    // changing them here as well.
    EXPECT_EQ(para.gold_score, 10);
    EXPECT_EQ(para.boss_mode, 6);
    EXPECT_EQ(para.infinite_mode, 3);
    EXPECT_EQ(para.reward_speed, 6);
    EXPECT_EQ(para.strong_gold_per_level.size(), 6u);
}

TEST_F(ConfigLoaderTest, UpgradeListOfTheWrongLengthIsAnError) {
    // The replacement works on the raw text, spaces included, so a change to these six values in
    // the packaged file has to be repeated here.
    std::string para = replaced(packagedConfig("Parameter.json"), "\"wing_per_level\": [2, 4, 6, 8, 10, 12]",
                                "\"wing_per_level\": [2, 4, 6]");
    useOnlyAssets({{"Parameter.json", para}});
    EXPECT_FALSE(DataManager::getInstance()->loadInitPara());
    EXPECT_EQ(linesWith(errors(), "config/Parameter.json", "\"wing_per_level\" holds 3 values, 6 expected"),
              1u);
}

TEST_F(ConfigLoaderTest, NameListsNeedTheirGateListAndEntries) {
    // Two things are wrong at once: boy_double is empty and girl_single is absent. Both must be
    // reported, so the loader may not stop at the first.
    useOnlyAssets({{"RankName.json", R"({"last_name": ["A"], "boy_double": [], "boy_single": ["B"],
                                        "girl_double": ["C"]})"}});
    DataManager* data = DataManager::getInstance();
    EXPECT_FALSE(data->loadRankNameConfigFile());
    // last_name was complete in the file, but the lists are used together or not at all.
    EXPECT_TRUE(data->getRankNameLists().last_name.empty());
    EXPECT_EQ(linesWith(errors(), "config/RankName.json", "\"girl_single\" is missing"), 1u);
    EXPECT_EQ(linesWith(errors(), "\"boy_double\" holds no names"), 1u);
    EXPECT_EQ(data->getRankName(), ""); // No lists: no name, and nothing read out of range.
}

TEST_F(ConfigLoaderTest, QuestTableOfTheWrongLengthStopsTheLaunch) {
    std::string quests = packagedConfig("Quest.json");
    // Finds where the last quest begins, including the comma before it. This depends on the line
    // layout of the packaged Quest.json, so the ASSERT stops the test if the text is not found.
    size_t last = quests.rfind(",\n    {\"id\": 45");
    ASSERT_NE(last, std::string::npos);
    // Cuts quest 45 off and closes the array and the object again, which leaves valid JSON with 44
    // records. The length must be the only thing wrong, as one error is expected.
    useAssetsWith({{"Quest.json", quests.substr(0, last) + "\n]}\n"}});
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadInitPara());
    EXPECT_FALSE(data->loadConfigFiles());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "config/Quest.json: holds 44 quests, 45 expected");
}

TEST_F(ConfigLoaderTest, RecordCountsFollowTheLoadOrder) {
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadInitPara());
    ASSERT_TRUE(data->loadConfigFiles());
    // The names follow the files and not the root keys: the gun table appears as
    // BulletFormationType although its root key is BulletFormation. Adding or moving a table means
    // changing this list and the indexes used below.
    const char* order[] = {"Parameter",
                           "Bullet",
                           "BulletForm_Line",
                           "BulletFormationType",
                           "EnemyPlane",
                           "BulletForm_Sector",
                           "BulletForm_Triangle",
                           "BulletForm_Random",
                           "Particle",
                           "Effect",
                           "PlaneFormation",
                           "PlaneForm_VMW",
                           "PlaneForm_Curve",
                           "PlaneForm_Z",
                           "HeroPlane",
                           "Wing",
                           "BossPlane",
                           "Gold",
                           "Tollgate",
                           "Quest",
                           "Laser",
                           "Sign",
                           "TollgateInfi",
                           "Guide",
                           "RankName"};
    auto counts = data->getConfigRecordCounts();
    // Has to hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(counts.size(), std::size(order));
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i].first, order[i]);
    // The parameter file is one object and not a list, so it counts as a single record.
    EXPECT_EQ(counts[0].second, 1);
    EXPECT_EQ(counts[4].second, static_cast<int>(g_planeAttributes.size()));
    // Index 19 is Quest and index 4 above is EnemyPlane, counted from zero in the list of names.
    EXPECT_EQ(counts[19].second, 45);
}

// Reading the files again must not append to what is there; if the tables were not emptied first,
// the second size would be twice the first.
TEST_F(ConfigLoaderTest, SecondLoadReplacesTheTables) {
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadConfigFiles());
    size_t bullets = g_bulletAttributes.size();
    ASSERT_TRUE(data->loadConfigFiles());
    EXPECT_EQ(g_bulletAttributes.size(), bullets);
}

// One record with a bad value and the message it must cause. The reader has to fit the file and
// the root key, as the three are passed on together to load().
struct BadContentCase {
    const char* name;
    const char* fileName;
    const char* rootKey;
    DataManager::RecordReader reader;
    const char* record;
    // The full text of the message, unlike the expected part in BrokenFileCase, so a change of
    // wording or of a limit shows up here.
    const char* error;
};

class BadContentTest : public ConfigLoaderTest, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, IsRefusedAtLoadNamingFileRecordAndKey) {
    const BadContentCase& c = GetParam();
    // The bad record comes second, after one that is fine.
    std::string plane = R"({"id": 1, "image": "p.png", "HP": 30, "type": 1, "shoot_delay": [0],
                            "shoot_interval": [500], "bullet_formation_id": [3]})";
    // Just the EnemyPlane cases get the good record in front, so their messages say record 2. For
    // other tables the bad record stands alone and is record 1.
    std::string good = std::string(c.rootKey) == "EnemyPlane" ? plane : "";
    // Builds the root key, the list and the records into one object, with the comma added only
    // when there is a good record to separate.
    std::string text =
        std::string("{\"") + c.rootKey + "\": [" + (good.empty() ? "" : good + ", ") + c.record + "]}";
    EXPECT_FALSE(load(c.fileName, text, c.reader, c.rootKey));
    // The good record must raise nothing, and the bad value must not cause follow-up messages.
    ASSERT_EQ(errors().size(), 1u) << errors().front();
    EXPECT_EQ(errors().front(), c.error);
}

// The huge HP of 2000000000 still fits a 32-bit integer, so it is the range check that refuses it
// and not the type check. Positions in a list count from one: the 0 in [400, 0] is reported at
// position 2. With nine guns all three lists are nine long, so the limit of 8 is what fails and
// not the comparison of their lengths.
INSTANTIATE_TEST_SUITE_P(
    Config, BadContentTest,
    ::testing::Values(
        BadContentCase{
            "UnknownPlaneFormationType", "PlaneFormation.json", "PlaneFormation",
            &DataManager::getPlaneFormation_Attr,
            R"({"id": 1, "plane_id": 1, "formation_type": 77, "formation_id": 1, "special": ""})",
            R"(config/PlaneFormation.json: record 1: key "formation_type" holds 77, outside 1 to 6)"},
        BadContentCase{
            "UnknownBulletFormationType", "BulletFormationType.json", "BulletFormation",
            &DataManager::getBulletFormationAttr,
            R"({"id": 1, "bullet_id": 1, "formation_type": 0, "formation_id": 1})",
            R"(config/BulletFormationType.json: record 1: key "formation_type" holds 0, outside 1 to 5)"},
        BadContentCase{"NegativeHitPoints", "EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr,
                       R"({"id": 2, "image": "p.png", "HP": -5, "type": 1, "shoot_delay": [],
                           "shoot_interval": [], "bullet_formation_id": []})",
                       R"(config/EnemyPlane.json: record 2: key "HP" holds -5, outside 0 to 1000000)"},
        BadContentCase{
            "HugeHitPoints", "EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr,
            R"({"id": 2, "image": "p.png", "HP": 2000000000, "type": 1, "shoot_delay": [],
                           "shoot_interval": [], "bullet_formation_id": []})",
            R"(config/EnemyPlane.json: record 2: key "HP" holds 2000000000, outside 0 to 1000000)"},
        BadContentCase{
            "ZeroShootInterval", "EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr,
            R"({"id": 2, "image": "p.png", "HP": 30, "type": 1, "shoot_delay": [0, 0],
                           "shoot_interval": [400, 0], "bullet_formation_id": [3, 4]})",
            R"(config/EnemyPlane.json: record 2: key "shoot_interval" holds 0 at position 2, outside 1 to 600000)"},
        BadContentCase{
            "EmptyShootList", "EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr,
            R"({"id": 2, "image": "p.png", "HP": 30, "type": 1, "shoot_delay": [0],
                           "shoot_interval": [], "bullet_formation_id": [3]})",
            R"(config/EnemyPlane.json: record 2: key "shoot_interval" holds 0 values, one per value of "bullet_formation_id" (1) expected)"},
        BadContentCase{
            "TooManyGuns", "EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr,
            R"({"id": 2, "image": "p.png", "HP": 30, "type": 1, "shoot_delay": [0,0,0,0,0,0,0,0,0],
                           "shoot_interval": [9,9,9,9,9,9,9,9,9], "bullet_formation_id": [1,1,1,1,1,1,1,1,1]})",
            R"(config/EnemyPlane.json: record 2: key "bullet_formation_id" holds 9 values, 0 to 8 expected)"},
        BadContentCase{
            "BulletsPerVolley", "BulletForm_Sector.json", "BulletForm_Sector",
            &DataManager::getBulletForm_Sector_Attr,
            R"({"id": 1, "bullet_count": 100000, "min_velocity": 1, "max_velocity": 2, "x": 0, "y": 0,
                           "radius": 0, "start_angle": 0, "interval": 10, "time_interval": 0, "velocity_change": 0})",
            R"(config/BulletForm_Sector.json: record 1: key "bullet_count" holds 100000, outside 0 to 100)"},
        BadContentCase{
            "PlanesPerFormation", "PlaneForm_VMW.json", "PlaneForm_VMW", &DataManager::getPlaneForm_VWM_Attr,
            R"({"id": 1, "plane_count": 5000, "min_velocity": 1, "max_velocity": 2, "x": 0, "y": 0,
                           "end_x": 0, "end_y": 0, "interval_x": 0, "interval_y": 0, "angle": 270, "wait_time": 0,
                           "velocity_change": 0})",
            R"(config/PlaneForm_VMW.json: record 1: key "plane_count" holds 5000, outside 1 to 50)"},
        BadContentCase{
            "WavesWithoutTheirIntervals", "Tollgate.json", "Tollgate", &DataManager::getTollgateAttr,
            R"({"id": 1, "form_interval": [1000], "plane_form_id": [1, 2], "boss_id": 1, "hp_ratio": 100,
                           "power_ratio": 100, "name": "t1", "ui": "u.csb", "background": "b.jpg"})",
            R"(config/Tollgate.json: record 1: key "form_interval" holds 1 values, one per value of "plane_form_id" (2) expected)"}),
    [](const ::testing::TestParamInfo<BadContentCase>& info) { return std::string(info.param.name); });
