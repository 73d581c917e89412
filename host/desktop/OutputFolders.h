// The folders the host's output files go into. `--report` and `--screenshot` both create what is
// missing of their folder before the run starts, so a bad path fails at once, not after the run.
#pragma once

#include <string>

struct HostOptions;

// Creates the folders above `path` that are missing. On failure returns false with `error` naming
// `what` (the flag), the file and the folder.
bool makeParentFolders(const char* what, const std::string& path, std::string& error);
// The same for every output file the options name.
bool makeOutputFolders(const HostOptions& options, std::string& error);
