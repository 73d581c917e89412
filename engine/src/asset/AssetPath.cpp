// Resolution of names given inside descriptor files.
#include "AssetPath.h"

#include "kite/FileUtils.h"

namespace kite {

// Resolves names found in a descriptor against the descriptor's folder, falling back to the name
// as given. The slash stays on the folder, "ui/a.plist" giving "ui/", so a name can be appended
// directly.
std::string AssetPath::directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string AssetPath::besideFile(const std::string& owner, const std::string& name) {
    if (name.empty() || name[0] == '/')
        return name;
    FileUtils* files = FileUtils::getInstance();
    std::string ownerPath = files->fullPathForFilename(owner);
    // An owner that cannot be found still supplies the folder part of its own name.
    std::string beside = directoryOf(ownerPath.empty() ? owner : ownerPath) + name;
    return files->isFileExist(beside) ? beside : name;
}

} // namespace kite
