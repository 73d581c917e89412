// Files: the read-only assets root with its search paths, and the writable path.
// A missing or unreadable file is an error value naming the path, never a crash.
#pragma once

#include "kite/Value.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

// The outcome of a read: the value, or an error message naming the file.
template <class T> struct FileResult {
    T value{};
    std::string error; // Empty on success.
    bool ok() const { return error.empty(); }
};

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The folder every relative name and search path is resolved against; empty
    // means the current folder. A trailing slash is added.
    void setAssetsRoot(const std::string& root);
    const std::string& getAssetsRoot() const { return m_assetsRoot; }
    // Appends a folder (relative to the root, or absolute) to the search order. The
    // root itself is always searched last. A missing folder is not an error; a folder
    // already in the list is not added twice. Paths are kept as given (with a trailing
    // slash) and resolved at lookup, so the root may change afterwards.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The full path of the first regular file along the search paths; an absolute path
    // is returned as it is when it exists. Empty when nothing matches.
    // The answer for a relative name, found or not, is kept until the root or the search
    // paths change (assets do not come and go during a run); absolute paths are looked
    // up each time, as the writable folder's files do.
    std::string fullPathForFilename(const std::string& filename) const { return findFullPath(filename); }
    // The same without a copy, for lookups in play: the answer stays valid until the root or the
    // search paths change (an absolute path's answer is `filename` itself).
    const std::string& findFullPath(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // The regular files under `folder` (relative, searched in every search folder and the
    // root) whose names end with `suffix`, as names to look up (`folder/...`), sorted and
    // without repeats. Empty when no such folder exists.
    std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) const;
    // Forgets the kept answers, for a caller that adds files under the assets root.
    void purgeCachedFullPaths();
    // Changes (process-wide, across instances) whenever the kept answers are dropped: a
    // cache keyed by names as given holds while this stays the same.
    static unsigned long getFullPathsVersion();

    // Errors read "FileUtils: cannot open 'name' (searched: dir/, root/)", or name the
    // full path with the system's reason when the file exists but cannot be read.
    FileResult<std::string> readString(const std::string& filename) const;
    FileResult<std::vector<uint8_t>> readBytes(const std::string& filename) const;
    // Reads an XML property list whose root is a dictionary: dict, array, string,
    // integer (64-bit), real, true and false; date and data are kept as their text.
    // A malformed file is an error naming the file and the line.
    FileResult<ValueMap> readValueMap(const std::string& filename) const;
    // The game's habit: the content, or empty after logging the error.
    std::string getStringFromFile(const std::string& filename) const;
    ValueMap getValueMapFromFile(const std::string& filename) const;

    // `$XDG_DATA_HOME/skyraid/`, else `$HOME/.local/share/skyraid/`, unless set; always
    // ends with a slash and is created (with its parents) on first use.
    std::string getWritablePath() const;
    // An empty path goes back to the default above.
    void setWritablePath(const std::string& path);

    // Writes through a temporary file beside the target, synced, then renamed over
    // it, so a crash leaves either the old or the new file. False (and logged) on
    // failure. The folder must exist.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    // The folders searched, in order, each ending with a slash (the root last).
    std::vector<std::string> searchOrder() const;
    std::string describeSearchOrder() const;
    // The full path of `filename`, or the "cannot open" error.
    FileResult<std::string> locate(const std::string& filename) const;
    // The kept answer for a relative name, searched on first use (empty: not found). Valid
    // until the kept answers are dropped.
    const std::string& cachedFullPath(const std::string& filename) const;
    std::string searchFullPath(const std::string& filename) const;

    std::string m_assetsRoot;
    std::vector<std::string> m_searchPaths;
    mutable std::unordered_map<std::string, std::string> m_fullPaths;
    mutable std::string m_writablePath;
    mutable bool m_writablePathPrepared = false;
};

} // namespace kite
