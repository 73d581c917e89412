/*
 * Creates the missing folders above each output file the options name, and stops at the first that
 * cannot be made.
 */
#include "OutputFolders.h"

#include "HostOptions.h"

#include <filesystem>
#include <system_error>
#include <utility>

bool makeParentFolders(const char* what, const std::string& path, std::string& error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "run.json" goes into the current folder, so there is nothing to
    // create.
    if (parent.empty())
        return true;
    std::error_code ec;
    // The returned bool is ignored because it is also false when the folders already exist; only
    // `ec` tells a failure.
    std::filesystem::create_directories(parent, ec);
    // A name that exists as a file is not always reported as an error.
    if (!ec && !std::filesystem::is_directory(parent, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        error = std::string(what) + " " + path + ": cannot create the folder '" + parent.string() + "' (" +
                ec.message() + ")";
        return false;
    }
    return true;
}

bool makeOutputFolders(const HostOptions& options, std::string& error) {
    const std::pair<const char*, const std::string*> outputs[] = {{"--report", &options.reportPath},
                                                                  {"--screenshot", &options.screenshotPath},
                                                                  {"--record", &options.recordPath},
                                                                  {"--trace", &options.tracePath}};
    // Flags that were not given have an empty path and are skipped.
    for (const auto& [flag, path] : outputs)
        if (!path->empty() && !makeParentFolders(flag, *path, error))
            return false;
    return true;
}
