// The run report: ordered keys, values replaced in place, nested objects, and reading a
// scalar back by its dotted path.
#include "kite/RunReport.h"

#include <gtest/gtest.h>

namespace {

TEST(RunReportTest, KeysKeepTheirFirstPlaceAndScalarsReadBackByPath) {
    kite::RunReport report;
    report.set("frames", 120).set("scene", "Menu \"A\"");
    report.object("battle").set("score", 9690).set("won", true);
    report.set("frames", 600);
    EXPECT_LT(report.toJson(0).find("\"frames\""), report.toJson(0).find("\"scene\"")) << "replaced in place";
    const std::pair<const char*, const char*> cases[] = {
        {"frames", "600"}, {"scene", "Menu \\\"A\\\""}, {"battle.score", "9690"}, {"battle.won", "true"},
        {"battle", ""},    {"battle.nothing", ""},      {"nothing.score", ""},    {"frames.x", ""},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(report.scalarAt(path), value) << path;
}

} // namespace
