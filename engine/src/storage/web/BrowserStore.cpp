// Local storage through small JavaScript functions; the item's text is a header line with
// a version and an FNV-1a checksum of the body, then one `key<TAB>value` line per row with
// backslash, tab and line break escaped.
#include "storage/web/BrowserStore.h"

#include "storage/AsideName.h"

#include <emscripten.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace kite {

namespace {

// Keeps a map of string rows as one text item in the page's local storage. Opening reads the item,
// checks its header and checksum, and keeps a copy of the rows in memory; a commit applies its
// changes to that copy, encodes the whole map and writes it over the item. A commit therefore
// needs a successful open first, and the memory copy moves forward only when the write succeeded.
// Strings cross from JavaScript as malloc'd buffers, which takeString copies and frees.
constexpr const char* kMagic = "kite-store 1 ";

// The JavaScript below writes these numbers as literals through `status`, so a change here has to
// be made there too.
enum ReadStatus { kRead = 0, kMissing = 1, kRefused = 2 };

// clang-format off
// The item's text (malloc'd, for the caller to free), or nullptr with `*status` saying why.
EM_JS(char*, kiteStorageRead, (const char* key, int* status), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        // getItem gives null only for an absent key, so an item holding empty text still counts as
        // read. HEAP32 is indexed in 4-byte words, hence the shift of the byte address.
        if (text === null) { HEAP32[status >> 2] = 1; return 0; }
        HEAP32[status >> 2] = 0;
        // lengthBytesUTF8 leaves out the terminating zero, which stringToUTF8 writes and must have
        // room for.
        var size = lengthBytesUTF8(text) + 1;
        var copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    } catch (e) { HEAP32[status >> 2] = 2; return 0; }
});
// Null on success, else the reason (malloc'd).
EM_JS(char*, kiteStorageWrite, (const char* key, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 0; }
    catch (e) {
        // Anything can be thrown in JavaScript, so a value without a name is turned into text as
        // it is.
        var reason = String(e && e.name ? e.name + ": " + e.message : e);
        var size = lengthBytesUTF8(reason) + 1;
        var copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
EM_JS(void, kiteStorageRemove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

std::optional<std::string> takeString(char* text) {
    // Takes ownership of the buffer: it is copied and then freed here, so the pointer must not be
    // used afterwards. Null becomes nullopt, which means missing or refused for a read but success
    // for a write.
    if (!text)
        return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

struct Item {
    ReadStatus status = kMissing;
    std::string text;
};

Item readItem(const std::string& key) {
    int status = kMissing;
    // The call fills `status` before the next line reads it; without text the item carries an
    // empty string, so callers must look at the status to tell missing from empty.
    std::optional<std::string> text = takeString(kiteStorageRead(key.c_str(), &status));
    return {static_cast<ReadStatus>(status), text.value_or("")};
}

std::uint64_t checksum(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The bytes are taken as unsigned because a signed char from 0x80 up would be sign-extended
    // and change the hash. The multiplication wraps modulo 2^64, as unsigned arithmetic does.
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        // The backslash itself is escaped so that a real tab (written as backslash, t) stays
        // distinct from a backslash followed by the letter t (written as two backslashes, t).
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

// The text of one escaped field; nullopt on a stray escape.
std::optional<std::string> unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Steps onto the character after the backslash; a field that ends in a lone backslash has
        // none and is refused.
        if (++i == field.size())
            return std::nullopt;
        if (field[i] == '\\')
            out += '\\';
        else if (field[i] == 't')
            out += '\t';
        else if (field[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

} // namespace

std::string BrowserStore::encode(const std::map<std::string, std::string>& rows) {
    std::string body;
    // The map iterates in key order, so equal rows give identical text. Escaping leaves no raw tab
    // or line break inside a field, which is what lets decode() split on them.
    for (const auto& row : rows) {
        appendEscaped(body, row.first);
        body += '\t';
        appendEscaped(body, row.second);
        body += '\n';
    }
    // The header takes 13 characters of magic, 16 hex digits, a line break and the terminator: 31
    // bytes.
    char header[64];
    std::snprintf(header, sizeof(header), "%s%016" PRIx64 "\n", kMagic, checksum(body));
    return header + body;
}

BrowserStore::OpenResult BrowserStore::decode(const std::string& text,
                                              std::map<std::string, std::string>& rows) {
    rows.clear();
    size_t headerEnd = text.find('\n');
    std::string magic = kMagic;
    if (headerEnd == std::string::npos || text.compare(0, magic.size(), magic) != 0)
        return {Status::DAMAGED, "not a store (no 'kite-store 1' header)"};
    // The magic has no line break, so once it has matched, headerEnd lies at or beyond its end and
    // the subtraction cannot wrap. The checksum is compared as text, so it must be exactly 16
    // lowercase digits.
    std::string stated = text.substr(magic.size(), headerEnd - magic.size());
    std::string body = text.substr(headerEnd + 1);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "%016" PRIx64, checksum(body));
    if (stated != expected)
        return {Status::DAMAGED, "checksum mismatch: the stored text was changed or cut short"};
    size_t start = 0;
    for (int line = 2; start < body.size(); ++line) {
        size_t end = body.find('\n', start);
        std::string row = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t tab = row.find('\t');
        std::optional<std::string> key =
            tab == std::string::npos ? std::nullopt : unescape(row.substr(0, tab));
        std::optional<std::string> value = key ? unescape(row.substr(tab + 1)) : std::nullopt;
        // The last row needs its line break too. Clearing the rows keeps a caller from seeing
        // those read before the bad one.
        if (!value || end == std::string::npos) {
            rows.clear();
            return {Status::DAMAGED, "malformed row on line " + std::to_string(line)};
        }
        rows[*key] = *value;
        start = end + 1;
    }
    return {};
}

BrowserStore::OpenResult BrowserStore::open(const std::string& path, std::map<std::string, std::string>& rows,
                                            Mode mode, int busyTimeoutMs) {
    (void)busyTimeoutMs;
    // Closing first means that every early return below leaves the store closed, even if it was
    // open on another path.
    close();
    rows.clear();
    Item item = readItem(path);
    if (item.status == kRefused)
        return {Status::UNAVAILABLE, "the page's local storage refused the read"};
    OpenResult result = item.status == kMissing ? OpenResult{} : decode(item.text, rows);
    if (result.status != Status::OK)
        return result;
    // Nothing is written before the first commit, read-only or not.
    (void)mode;
    m_path = path;
    // This copy is the base that commit() applies its changes to.
    m_rows = rows;
    m_open = true;
    return result;
}

void BrowserStore::close() {
    m_open = false;
    m_rows.clear();
}

std::string BrowserStore::commit(const Changes& changes) {
    if (!m_open)
        return "the store is not open";
    // Changes go into a copy, so after a refused write m_rows still matches the stored item and
    // the next commit starts from there. Erasing a key that is absent does nothing.
    std::map<std::string, std::string> next = m_rows;
    for (const auto& change : changes) {
        if (change.second)
            next[change.first] = *change.second;
        else
            next.erase(change.first);
    }
    std::optional<std::string> refused = takeString(kiteStorageWrite(m_path.c_str(), encode(next).c_str()));
    if (refused)
        return "the page's local storage refused the save (" + *refused + ")";
    m_rows = std::move(next);
    return "";
}

FileResult<std::string> BrowserStore::moveAside(const std::string& path) {
    FileResult<std::string> result;
    Item item = readItem(path);
    // A candidate name counts as free only when its read reports it missing; a refused read counts
    // as taken.
    result.value = asideName(path, [](const std::string& name) { return readItem(name).status == kMissing; });
    std::optional<std::string> refused =
        takeString(kiteStorageWrite(result.value.c_str(), item.text.c_str()));
    if (refused) {
        result.error = "cannot copy '" + path + "' aside: " + *refused;
        return result;
    }
    // The original goes only after the copy has been written, so a refused write leaves it in
    // place.
    kiteStorageRemove(path.c_str());
    return result;
}

} // namespace kite
