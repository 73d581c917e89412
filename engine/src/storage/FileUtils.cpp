// Search-path lookup, whole-file reads, property lists and the writable path, on
// POSIX files. Errors are values; nothing here throws.
#include "kite/FileUtils.h"

#include "kite/Log.h"
#include "storage/PlistReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kite {

namespace {

// Finds files through an ordered list of folders, reads them whole, and writes them by
// replacement. Lookups go through searchOrder and are cached in m_fullPaths; changing the assets
// root or search paths clears that cache and raises a version number that outside caches can
// compare. The read methods pass a located path and any error along in a FileResult, and the
// get...FromFile methods log that error and return the bare value. This pointer owns the single
// instance.
FileUtils* s_instance = nullptr;
// Starts above 0 so that a cache stamped 0 is never current.
unsigned long s_fullPathsVersion = 1;

// An empty path stays empty, so it keeps meaning the current folder instead of becoming the root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// stat follows symbolic links, so a link to a regular file counts.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string defaultWritablePath() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return withTrailingSlash(dataHome) + "skyraid/";
    std::string home = homeFolder();
    if (!home.empty())
        return withTrailingSlash(home) + ".local/share/skyraid/";
    log("FileUtils: neither XDG_DATA_HOME nor HOME is set; saving to 'skyraid/' in the current folder");
    return "skyraid/";
}

// Reads errno, so call it before anything else can change it.
std::string systemError(const std::string& what, const std::string& path) {
    return "FileUtils: cannot " + what + " '" + path + "': " + std::strerror(errno);
}

// Reads everything from the file; returns false with errno set on failure.
template <class Buffer> bool readWholeFile(const std::string& path, Buffer& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char chunk[64 * 1024];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        out.insert(out.end(), chunk, chunk + count);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    bool failed = std::ferror(file);
    int savedErrno = errno;
    std::fclose(file);
    // fclose may overwrite errno, which the caller turns into the message.
    errno = savedErrno;
    return !failed;
}

bool writeAll(int fd, const std::string& data) {
    size_t written = 0;
    // write may accept only part of the data, so the loop continues from what was taken and
    // retries when a signal interrupts it.
    while (written < data.size()) {
        ssize_t count = ::write(fd, data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// Makes a rename durable; failure only weakens durability, so it is not reported.
void syncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

template <class Buffer> FileResult<Buffer> readFile(const FileResult<std::string>& located) {
    FileResult<Buffer> result;
    result.error = located.error;
    if (result.ok() && !readWholeFile(located.value, result.value)) {
        // A read that fails midway has already filled part of the buffer; drop it so that an error
        // comes with an empty value.
        result.value = Buffer();
        result.error = systemError("read", located.value);
    }
    return result;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_instance)
        s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Raising the version makes paths cached from an earlier instance count as outdated.
FileUtils::FileUtils() {
    ++s_fullPathsVersion;
}

// Also ends the life of references into the cache that findFullPath returned.
void FileUtils::purgeCachedFullPaths() {
    m_fullPaths.clear();
    ++s_fullPathsVersion;
}

unsigned long FileUtils::getFullPathsVersion() {
    return s_fullPathsVersion;
}

void FileUtils::setAssetsRoot(const std::string& root) {
    m_assetsRoot = withTrailingSlash(root);
    purgeCachedFullPaths();
}

void FileUtils::addSearchPath(const std::string& path) {
    // Normalised before comparing, so "hd" and "hd/" count as one folder. A duplicate keeps its
    // earlier place in the order.
    std::string folder = withTrailingSlash(path);
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), folder) != m_searchPaths.end())
        return;
    m_searchPaths.push_back(std::move(folder));
    purgeCachedFullPaths();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    // Needed here as well, because an empty list never reaches the purge in addSearchPath.
    purgeCachedFullPaths();
    for (const std::string& path : paths)
        addSearchPath(path);
}

// Relative search paths lie under the assets root, and the root itself comes last as the fallback.
// With root "/game/" and path "hd/", the order is "/game/hd/", then "/game/".
std::vector<std::string> FileUtils::searchOrder() const {
    std::vector<std::string> folders;
    for (const std::string& path : m_searchPaths)
        folders.push_back(isAbsolute(path) ? path : m_assetsRoot + path);
    folders.push_back(m_assetsRoot);
    return folders;
}

std::string FileUtils::describeSearchOrder() const {
    std::string text;
    for (const std::string& folder : searchOrder())
        text += (text.empty() ? "" : ", ") + (folder.empty() ? std::string("./") : folder);
    return text;
}

std::string FileUtils::searchFullPath(const std::string& filename) const {
    for (const std::string& folder : searchOrder()) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate))
            return candidate;
    }
    return std::string();
}

// Misses are cached too, as empty strings, so a file created after a failed lookup stays unknown
// until the cache is purged.
const std::string& FileUtils::cachedFullPath(const std::string& filename) const {
    auto found = m_fullPaths.find(filename);
    if (found == m_fullPaths.end())
        found = m_fullPaths.emplace(filename, searchFullPath(filename)).first;
    return found->second;
}

// For an absolute path the result refers to the argument itself, so the caller's string must
// outlive it. Absolute paths are checked on disk at each call and not cached.
const std::string& FileUtils::findFullPath(const std::string& filename) const {
    static const std::string none;
    if (filename.empty())
        return none;
    if (isAbsolute(filename))
        return isRegularFile(filename) ? filename : none;
    return cachedFullPath(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty())
        return false;
    if (isAbsolute(filename))
        return isRegularFile(filename);
    return !cachedFullPath(filename).empty();
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder, const std::string& suffix) const {
    // The set sorts the names and merges a file that exists under several search folders into one
    // entry.
    std::set<std::string> names;
    const std::string prefix = withTrailingSlash(folder);
    for (const std::string& root : searchOrder()) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(root + prefix, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            // Names are relative to the search folder and keep the prefix, so they can be looked
            // up again: "levels" may yield "levels/a/b.plist".
            std::string name = prefix + std::filesystem::relative(it->path(), root + prefix, error).string();
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.insert(std::move(name));
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

FileResult<std::string> FileUtils::locate(const std::string& filename) const {
    FileResult<std::string> result;
    result.value = fullPathForFilename(filename);
    if (result.value.empty())
        result.error =
            "FileUtils: cannot open '" + filename + "' (" +
            (isAbsolute(filename) ? std::string("no such file") : "searched: " + describeSearchOrder()) + ")";
    return result;
}

FileResult<std::string> FileUtils::readString(const std::string& filename) const {
    return readFile<std::string>(locate(filename));
}

FileResult<std::vector<uint8_t>> FileUtils::readBytes(const std::string& filename) const {
    return readFile<std::vector<uint8_t>>(locate(filename));
}

FileResult<ValueMap> FileUtils::readValueMap(const std::string& filename) const {
    FileResult<std::string> located = locate(filename);
    FileResult<std::string> text = readFile<std::string>(located);
    if (!text.ok())
        return FileResult<ValueMap>{ValueMap(), text.error};
    return PlistReader::readDictionary(text.value, located.value);
}

// A failed read is logged and gives an empty string, just like an empty file; use readString to
// tell them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    FileResult<std::string> result = readString(filename);
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.value;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    FileResult<ValueMap> result = readValueMap(filename);
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.value;
}

std::string FileUtils::getWritablePath() const {
    if (m_writablePath.empty())
        m_writablePath = defaultWritablePath();
    if (!m_writablePathPrepared) {
        // Tried once: a folder that cannot be made is logged here and then shows up as
        // failed writes, without a log line per call.
        m_writablePathPrepared = true;
        createDirectory(m_writablePath);
    }
    return m_writablePath;
}

// The new folder is created by the next getWritablePath, not here.
void FileUtils::setWritablePath(const std::string& path) {
    std::string folder = withTrailingSlash(path);
    if (folder == m_writablePath)
        return;
    m_writablePath = std::move(folder);
    m_writablePathPrepared = false;
}

// Writes a temporary file beside the target and renames it over the target, so readers see either
// the old contents or the new, never a partial file. The process id keeps two processes from
// sharing a temporary file. The folder must already exist.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string temporary = fullPath + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("%s", systemError("write", fullPath).c_str());
        return false;
    }
    // The data is flushed before the rename, so that after a crash the final name does not point
    // to unwritten contents.
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), fullPath.c_str()) == 0) {
        syncFolderOf(fullPath);
        return true;
    }
    // close may have changed errno; if the write failed, its error is the one to report. The
    // message is logged before unlink can change errno again.
    if (!written)
        errno = savedErrno;
    log("%s", systemError("write", fullPath).c_str());
    ::unlink(temporary.c_str());
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty())
        return false;
    // Each prefix that ends before a slash, then the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        // EEXIST is fine if another process made the folder after the check, but not if a file has
        // that name.
        if (!isDirectory(prefix) && ::mkdir(prefix.c_str(), 0755) != 0 &&
            !(errno == EEXIST && isDirectory(prefix))) {
            log("%s", systemError("create folder", prefix).c_str());
            return false;
        }
        if (slash == std::string::npos || slash + 1 >= path.size())
            return true;
    }
}

} // namespace kite
