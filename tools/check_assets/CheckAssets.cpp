// check_assets: every asset the game names must be in the built asset folder.
// It reads the config tables, the scene files and the game's sources (string literals
// that name assets, and the children the code looks up by name), and the children each
// screen's scene file must hold (tools/check_assets/screen_children.txt), and reports
// each name that nothing provides. Exit status 1 when anything is missing.
#include "kite/ArmatureDataManager.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/SceneReader.h"
#include "kite/Value.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game's search folders, in the order it adds them; the root comes last.
const char* const kSearchFolders[] = {"particle", "warning", "menu2", "effect", "gift", "fighters"};
// Used with regex_match, so the whole string has to be a name: "there.png" counts, while a
// sentence that mentions it does not, because of the spaces. The percent sign is allowed so that
// patterns such as "ther%d.png" count as names as well.
const std::regex kAssetName(R"([A-Za-z0-9_./%-]+\.(png|jpg|csb|plist|fnt|ogg|ExportJson))");

// A file that cannot be opened gives an empty string, which then fails to parse as JSON in the
// callers that expect it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing folder gives an empty list instead of an exception. Extensions include the dot and are
// compared with case.
std::vector<fs::path> filesUnder(const fs::path& root, const std::set<std::string>& extensions) {
    std::vector<fs::path> files;
    if (!fs::is_directory(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files.push_back(entry.path());
    // Directory order is not specified; sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Knows what the built folder provides: sprite frame names, files and scene node names. The
// constructor gathers the frame and node names once, while files are looked up on disk at each
// question.
class AssetIndex {
public:
    explicit AssetIndex(const fs::path& built) : m_built(built) {
        // Sprite frames of every atlas are names too ("shuijing1-1.png").
        for (const fs::path& plist : filesUnder(built, {".plist"})) {
            kite::FileResult<kite::ValueMap> map =
                kite::FileUtils::getInstance()->readValueMap(plist.string());
            // A list that cannot be read adds no frames, so the names it would have provided are
            // reported where they are used.
            if (!map.ok())
                continue;
            auto frames = map.value.find("frames");
            // Property lists without a "frames" entry are not atlases and have no names to add.
            if (frames == map.value.end())
                continue;
            for (const auto& frame : frames->second.asValueMap())
                m_frames.insert(frame.first);
        }
        // Node names of every scene file, for the code's lookups.
        for (const fs::path& scene : filesUnder(built, {".csb"}))
            collectNames(readFile(scene));
    }

    // Accepts a frame name, a path from the root or a path from one of the search folders. For
    // "there.png" the frames are tried first, then the root, then "particle/there.png" and so on
    // through the folders.
    bool has(const std::string& name) const {
        if (m_frames.count(name) || fs::is_regular_file(m_built / name))
            return true;
        for (const char* folder : kSearchFolders)
            if (fs::is_regular_file(m_built / folder / name))
                return true;
        return false;
    }
    bool hasNodeName(const std::string& name) const { return m_nodeNames.count(name) != 0; }

private:
    // Scans the text instead of parsing it, so the value of any "name" key counts, at whatever
    // depth and in whatever kind of object. Empty names are not matched.
    void collectNames(const std::string& json) {
        static const std::regex nameKey(R"re("name"\s*:\s*"([^"]+)")re");
        for (std::sregex_iterator it(json.begin(), json.end(), nameKey), end; it != end; ++it)
            m_nodeNames.insert((*it)[1].str());
    }

    fs::path m_built;
    std::set<std::string> m_frames;
    std::set<std::string> m_nodeNames;
};

// Collects problems in the order the checks run; main prints them at the end and takes the exit
// status from whether there are any.
struct Report {
    std::vector<std::string> problems;
    void add(const std::string& problem) { problems.push_back(problem); }
};

// Every string of a JSON value that names an asset.
void walkStrings(const rapidjson::Value& value, const std::function<void(const std::string&)>& visit) {
    if (value.IsString()) {
        // Every string is passed on; the visitor decides which ones name an asset.
        visit(value.GetString());
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            walkStrings(item, visit);
    } else if (value.IsObject()) {
        // Only member values are walked, so a key that looks like a file name is not visited.
        for (const auto& member : value.GetObject())
            walkStrings(member.value, visit);
    }
}

void checkConfigTables(const fs::path& configDir, const AssetIndex& index, Report& report) {
    for (const fs::path& table : filesUnder(configDir, {".json"})) {
        rapidjson::Document document;
        std::string text = readFile(table);
        // A table that does not parse is one problem, and the remaining tables are still checked.
        if (document.Parse(text.c_str()).HasParseError()) {
            report.add(table.filename().string() + ": not valid JSON");
            continue;
        }
        walkStrings(document, [&](const std::string& text) {
            // A percent sign has no special meaning here: unlike a source literal, a table's text
            // is looked up exactly as written.
            if (std::regex_match(text, kAssetName) && !index.has(text))
                report.add("config/" + table.filename().string() + " names '" + text +
                           "', which is not built");
        });
    }
}

// A literal with `%d` holes stands for a family; one built member is enough.
bool familyExists(const std::string& pattern, const AssetIndex& index) {
    // Numbers 0 to 300 are tried and the first built member ends the search, so a family numbered
    // wholly above 300 is taken as absent.
    for (int n = 0; n <= 300; ++n) {
        char name[512];
        // Drops any padding, so "a%03d.png" is tried as "a%d.png", which gives a7.png for 7.
        std::string one = std::regex_replace(pattern, std::regex("%0?[0-9]*d"), "%d");
        // The number is passed three times to fill up to three holes alike: "a%d_%d.png" becomes
        // a2_2.png for 2.
        std::snprintf(name, sizeof(name), one.c_str(), n, n, n);
        std::string wide = std::regex_replace(pattern, std::regex("%04d"), "%04d");
        if (index.has(name))
            return true;
        // This second form keeps the padding as written, so "a%04d.png" is tried as a0007.png for
        // 7.
        std::snprintf(name, sizeof(name), wide.c_str(), n, n, n);
        if (index.has(name))
            return true;
    }
    return false;
}

// Asset literals are judged file by file, but child lookups are held back until all the sources
// have been read, because one file may look up a name that another gives.
void checkSourceLiterals(const fs::path& classesDir, const AssetIndex& index, Report& report) {
    static const std::regex literal(R"re("([^"\\]*)")re");
    // A name built from a literal and more ("xz" + suffix) is checked from its source instead.
    static const std::regex lookup(
        R"re((getChildByName|findChildRecursive|seekWidgetByName|findNode|findNodeAs|bindClick)\s*(<[^>]*>)?\s*\(\s*(?:[^,()]*,\s*)?"([^"]+)"\s*[,)])re");
    // Matches a literal passed to setName, or one after a comma in an addChild call; the second
    // group is the name.
    static const std::regex givenName(R"re((setName\s*\(\s*|addChild\s*\([^;]*,\s*)"([^"]+)")re");
    std::set<std::string> namesGivenInCode;
    std::vector<std::pair<std::string, std::string>> lookups; // (file, name)
    for (const fs::path& source : filesUnder(classesDir, {".cpp", ".h"})) {
        // Comment lines name files in prose; only code counts.
        std::string text = std::regex_replace(readFile(source), std::regex(R"(\n\s*//[^\n]*)"), "\n");
        // Relative to the parent of the source folder, so a report reads "Classes/Hud.cpp".
        std::string where = fs::relative(source, classesDir.parent_path()).string();
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            std::string value = (*it)[1].str();
            // Ordinary text and partial names such as "xz" do not match as a whole and are passed
            // over.
            if (!std::regex_match(value, kAssetName))
                continue;
            bool found = value.find('%') != std::string::npos ? familyExists(value, index) : index.has(value);
            if (!found)
                report.add(where + " names '" + value + "', which is not built");
        }
        for (std::sregex_iterator it(text.begin(), text.end(), givenName), end; it != end; ++it)
            namesGivenInCode.insert((*it)[2].str());
        // The third group is the name; the first two are the function and its optional template
        // argument.
        for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
            lookups.emplace_back(where, (*it)[3].str());
    }
    // A name passes if either source has it. "Made_in_code" in the fixture passes because setName
    // gives it, although it is looked up as a child too.
    for (const auto& [where, name] : lookups)
        if (!index.hasNodeName(name) && !namesGivenInCode.count(name))
            report.add(where + " looks up a child '" + name + "' that no scene file (and no code) provides");
}

void checkSceneFiles(const fs::path& built, Report& report) {
    kite::SceneReader::CheckOptions options;
    options.assetFiles = true;
    for (const fs::path& scene : filesUnder(built, {".csb"})) {
        // The readers resolve names against the assets root, which main sets to this same folder,
        // so names are passed relative to it.
        std::string name = fs::relative(scene, built).string();
        for (const std::string& problem : kite::SceneReader::check(name, options))
            report.add(problem);
    }
    for (const fs::path& armature : filesUnder(built, {".ExportJson"}))
        for (const std::string& problem :
             kite::ArmatureDataManager::check(fs::relative(armature, built).string(), true))
            report.add(problem);
}

// The paths of names in a scene file's tree, from the root's children down
// ("Button_Infinite/suo"); nested files are not entered.
void collectPaths(const rapidjson::Value& node, const std::string& prefix, std::set<std::string>& paths) {
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray())
        return;
    for (const auto& child : children->value.GetArray()) {
        if (!child.IsObject())
            continue;
        auto name = child.FindMember("name");
        std::string path = name != child.MemberEnd() && name->value.IsString() ? name->value.GetString() : "";
        if (!path.empty())
            path = prefix + path;
        if (!path.empty())
            paths.insert(path);
        // A node without a name is not recorded itself, but its children are, under a question
        // mark: below "map" a child "a" of such a node becomes "map/?/a". It therefore cannot pass
        // for a direct child "map/a".
        collectPaths(child, path.empty() ? prefix + "?/" : path + "/", paths);
    }
}

std::set<std::string> pathsOf(const fs::path& file) {
    std::set<std::string> paths;
    rapidjson::Document document;
    std::string text = readFile(file);
    // Bad JSON or a missing root leaves the set empty, so every child wanted from that file is
    // reported. The root's own name is not part of any path.
    if (!document.Parse(text.c_str()).HasParseError() && document.IsObject() && document.HasMember("root"))
        collectPaths(document["root"], "", paths);
    return paths;
}

// The level nodes of the mission map: for each level "tN", "map/tN", "map/nameN",
// "map/xzN" and "map/suoN" (the name's characters after the first).
std::vector<std::string> levelPaths(const fs::path& configDir) {
    std::vector<std::string> paths;
    rapidjson::Document document;
    std::string text = readFile(configDir / "Tollgate.json");
    // Without a usable table there are no level paths to add, and the screen is held only to the
    // paths in the rules.
    if (document.Parse(text.c_str()).HasParseError() || !document.IsObject() ||
        !document.HasMember("Tollgate") || !document["Tollgate"].IsArray())
        return paths;
    for (const auto& level : document["Tollgate"].GetArray()) {
        if (!level.IsObject() || !level.HasMember("name") || !level["name"].IsString())
            continue;
        std::string name = level["name"].GetString();
        // For "t12" the suffix is "12", giving map/t12, map/name12, map/xz12 and map/suo12.
        std::string suffix = name.size() > 1 ? name.substr(1) : "";
        for (const std::string& child : {name, "name" + suffix, "xz" + suffix, "suo" + suffix})
            paths.push_back("map/" + child);
    }
    return paths;
}

// A rule line is a scene file, a colon and the child paths it must hold, separated by spaces, as
// in "a.csb: map Button/suo". A path can therefore contain no space. Empty lines, lines that start
// with # and lines without a colon are skipped.
void checkScreenChildren(const fs::path& built, const fs::path& rules, const fs::path& configDir,
                         Report& report) {
    std::istringstream lines(readFile(rules));
    for (std::string line; std::getline(lines, line);) {
        size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        std::string file = line.substr(0, colon);
        std::vector<std::string> wanted;
        std::istringstream names(line.substr(colon + 1));
        for (std::string path; names >> path;)
            wanted.push_back(path);
        // The map's level nodes follow from the level table, so a level added there is required
        // here without a change to the rules.
        if (file == "mission3/Scene.csb")
            for (const std::string& path : levelPaths(configDir))
                wanted.push_back(path);
        if (!fs::is_regular_file(built / file)) {
            report.add(file + " is not built (a screen loads it)");
            // One problem for the missing file is enough; its children are not listed one by one.
            continue;
        }
        std::set<std::string> present = pathsOf(built / file);
        for (const std::string& path : wanted)
            if (!present.count(path))
                report.add(file + " has no child '" + path + "' (a screen looks it up)");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_assets BUILT_ASSETS_DIR SOURCE_DIR\n");
        return 2;
    }
    fs::path built = fs::absolute(argv[1]), sources = fs::absolute(argv[2]);
    kite::setLogToStderr(false);
    kite::FileUtils* files = kite::FileUtils::getInstance();
    // The root and search folders must be set before the checks below, which read property lists
    // and scene files through FileUtils.
    files->setAssetsRoot(built.string());
    for (const char* folder : kSearchFolders)
        files->addSearchPath(folder);

    AssetIndex index(built);
    Report report;
    checkConfigTables(sources / "assets" / "config", index, report);
    checkSceneFiles(built, report);
    checkSourceLiterals(sources / "Classes", index, report);
    fs::path rules = sources / "tools" / "check_assets" / "screen_children.txt";
    // The rules are optional: a source tree without them skips this check and is not reported for
    // it.
    if (fs::is_regular_file(rules))
        checkScreenChildren(built, rules, sources / "assets" / "config", report);
    for (const std::string& problem : report.problems)
        std::printf("%s\n", problem.c_str());
    std::printf("check_assets: %zu problem%s\n", report.problems.size(),
                report.problems.size() == 1 ? "" : "s");
    return report.problems.empty() ? 0 : 1;
}
