// check_scene_files: validates scene files (*.csb) and armature files (*.ExportJson)
// against their formats (docs/scene-files.md, docs/armature.md) with the engine's own
// readers: structure, types, known kinds and properties, timeline tracks naming nodes
// of the file, nested files existing and sound. Prints one line per problem; exits 1
// when there is any, 2 on bad arguments.
#include "kite/ArmatureDataManager.h"
#include "kite/FileUtils.h"
#include "kite/SceneReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the command line into Options, expands the given paths into a sorted list of names, and
// passes each name to the reader for its extension. Problems from both the search for files and
// the readers gather in one list, which is printed at the end and decides the exit status.
// FileUtils must know the assets root and search folders before the first file is checked, because
// names are resolved through it. An input that does not exist is recorded as a problem, and the
// other inputs are still checked.
struct Options {
    std::string assetsRoot = ".";
    std::vector<std::string> searchPaths;
    bool assetFiles = false;
    std::vector<std::string> inputs;
};

void printUsage() {
    std::fprintf(
        stderr,
        "usage: check_scene_files [--assets DIR] [--search-path DIR]... [--asset-files] PATH...\n"
        "  PATH          a .csb or .ExportJson file, or a folder searched for them\n"
        "  --assets      the assets root that file names inside the files are relative to (default .)\n"
        "  --search-path another folder to look for files in (rendered pictures, say)\n"
        "  --asset-files also check that pictures, atlases, fonts and particle files exist\n");
}

bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // An option that needs a value but comes last fails its own test and falls through to the
        // "--" case, so a trailing "--assets" is refused and not taken as a path.
        bool hasValue = i + 1 < argc;
        if (argument == "--assets" && hasValue)
            options.assetsRoot = argv[++i];
        else if (argument == "--search-path" && hasValue)
            options.searchPaths.push_back(argv[++i]);
        else if (argument == "--asset-files")
            options.assetFiles = true;
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            options.inputs.push_back(argument);
    }
    // At least one path is required; options alone lead to the usage text.
    return !options.inputs.empty();
}

bool hasExtension(const fs::path& path, const char* extension) {
    return path.extension() == extension;
}

// The files to check, as names relative to the assets root where they lie under it.
std::vector<std::string> collectFiles(const Options& options, std::vector<std::string>& problems) {
    std::vector<fs::path> found;
    for (const std::string& input : options.inputs) {
        std::error_code error;
        // The error_code forms return false for a path that cannot be examined, so it ends up in
        // the last branch instead of throwing.
        if (fs::is_directory(input, error)) {
            for (const auto& entry : fs::recursive_directory_iterator(input, error))
                if (entry.is_regular_file() &&
                    (hasExtension(entry.path(), ".csb") || hasExtension(entry.path(), ".ExportJson")))
                    found.push_back(entry.path());
        } else if (fs::is_regular_file(input, error)) {
            // A file named directly is taken whatever its extension; main treats anything but
            // .ExportJson as a scene file.
            found.push_back(input);
        } else {
            problems.push_back(input + ": no such file or folder");
        }
    }
    // Both sides are made canonical, so links and ".." parts do not hide that a file lies under
    // the root.
    fs::path root = fs::weakly_canonical(options.assetsRoot);
    std::vector<std::string> names;
    for (const fs::path& path : found) {
        fs::path relative = fs::weakly_canonical(path).lexically_relative(root);
        // With root /g/assets, /g/assets/ui/a.csb becomes "ui/a.csb". /g/other/a.csb would become
        // "../other/a.csb", so it keeps its absolute path. An empty result means that no relative
        // path exists.
        bool inside = !relative.empty() && *relative.begin() != "..";
        names.push_back(inside ? relative.generic_string() : fs::absolute(path).generic_string());
    }
    // unique removes only neighbouring duplicates, so the names are sorted first. A file given
    // both by itself and through its folder is then checked once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        printUsage();
        return 2;
    }
    kite::FileUtils* files = kite::FileUtils::getInstance();
    files->setAssetsRoot(options.assetsRoot);
    for (const std::string& path : options.searchPaths)
        files->addSearchPath(fs::absolute(path).string());

    std::vector<std::string> problems;
    // Missing inputs enter the list here, ahead of anything the readers find.
    std::vector<std::string> names = collectFiles(options, problems);
    size_t scenes = 0, armatures = 0;
    for (const std::string& name : names) {
        std::vector<std::string> found;
        if (hasExtension(name, ".ExportJson")) {
            ++armatures;
            found = kite::ArmatureDataManager::check(name, options.assetFiles);
        } else {
            ++scenes;
            kite::SceneReader::CheckOptions checkOptions;
            checkOptions.assetFiles = options.assetFiles;
            found = kite::SceneReader::check(name, checkOptions);
        }
        // A nested file checked on its own too is reported once.
        for (const std::string& problem : found)
            if (std::find(problems.begin(), problems.end(), problem) == problems.end())
                problems.push_back(problem);
    }
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    std::printf("check_scene_files: %zu scene files, %zu armature files, %zu problems\n", scenes, armatures,
                problems.size());
    return problems.empty() ? 0 : 1;
}
