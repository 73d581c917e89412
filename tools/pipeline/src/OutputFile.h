// Writing of the tools' outputs: every file goes to a temporary name beside its target
// and is renamed over it, so an interrupted build never leaves a half-written asset that
// looks up to date.
#pragma once

#include <string>
#include <vector>

namespace pipeline {

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
bool readFile(const std::string& path, std::string& bytes, std::string& error);

// A Makefile-style dependency file: `target` depends on `inputs` (the build tool reads it
// to learn inputs only the tool knows, such as the TrueType file a font recipe names).
bool writeDepFile(const std::string& path, const std::string& target, const std::vector<std::string>& inputs,
                  std::string& error);

// The file name without its folders.
std::string baseName(const std::string& path);
// The path with its last extension replaced (`fonts/num.fnt`, `.png` -> `fonts/num.png`).
std::string replaceExtension(const std::string& path, const std::string& extension);

} // namespace pipeline
