// The problems met while loading the config files, one line per problem, each naming the file.
#pragma once

#include <string>
#include <vector>

struct ConfigLoadReport {
    std::vector<std::string> errors;  // Problems that must stop the launch.
    std::vector<std::string> skipped; // Records skipped because their gate key failed.
};
