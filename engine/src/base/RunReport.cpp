// JSON encoding of the run report.
#include "kite/RunReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kite {

namespace {

// Builds a JSON object from ordered key entries, each holding either ready-made JSON text or a
// nested report, and reads single values back by dotted path. The setters encode their value at
// once and replace what the key held, so writing only joins stored text and recurses into
// children. A child, where present, wins over the entry's text in output and lookup alike.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace

// Finds the key by linear search or appends it as null, so output keeps first-use order and a
// later set keeps the key's place.
RunReport::Entry& RunReport::entry(const std::string& key) {
    for (Entry& e : m_entries)
        if (e.key == key)
            return e;
    m_entries.push_back(Entry{key, "null", nullptr});
    return m_entries.back();
}

RunReport& RunReport::set(const std::string& key, long long value) {
    Entry& e = entry(key);
    // Ends a nested report under this key, along with the references that object() gave out for
    // it.
    e.child.reset();
    e.json = std::to_string(value);
    return *this;
}

RunReport& RunReport::set(const std::string& key, double value) {
    Entry& e = entry(key);
    e.child.reset();
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        e.json = "null";
        return *this;
    }
    char buffer[32];
    // Six significant digits: 1234567.0 is stored as 1.23457e+06.
    std::snprintf(buffer, sizeof(buffer), "%.6g", value);
    e.json = buffer;
    return *this;
}

RunReport& RunReport::set(const std::string& key, bool value) {
    Entry& e = entry(key);
    e.child.reset();
    e.json = value ? "true" : "false";
    return *this;
}

RunReport& RunReport::set(const std::string& key, const std::string& value) {
    Entry& e = entry(key);
    e.child.reset();
    e.json = quote(value);
    return *this;
}

RunReport& RunReport::object(const std::string& key) {
    Entry& e = entry(key);
    // An existing child is reused, so repeated calls with one key add to the same report.
    if (!e.child)
        e.child = std::make_unique<RunReport>();
    return *e.child;
}

void RunReport::write(std::string& out, int indent, int depth) const {
    if (m_entries.empty()) {
        out += "{}";
        return;
    }
    // With indent 2 at depth 1, keys get 4 spaces and the closing brace 2.
    std::string pad(static_cast<size_t>(indent * (depth + 1)), ' ');
    out += "{\n";
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        out += pad + quote(e.key) + ": ";
        if (e.child)
            e.child->write(out, indent, depth + 1);
        else
            out += e.json;
        out += i + 1 < m_entries.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent * depth), ' ') + "}";
}

std::string RunReport::toJson(int indent) const {
    std::string out;
    write(out, indent, 0);
    return out + "\n";
}

bool RunReport::writeToFile(const std::string& path, std::string* error) const {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored; // A failure shows as the open failing below.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file << toJson();
    if (!file) {
        if (error)
            *error = "cannot write the report to '" + path + "'";
        return false;
    }
    return true;
}

std::string RunReport::scalarAt(const std::string& path) const {
    const size_t dot = path.find('.');
    const std::string key = path.substr(0, dot);
    for (const Entry& e : m_entries) {
        if (e.key != key)
            continue;
        // The path "a.b.c" looks up a here and passes b.c to its child; a scalar in mid-path gives
        // an empty string.
        if (dot != std::string::npos)
            return e.child ? e.child->scalarAt(path.substr(dot + 1)) : std::string();
        if (e.child)
            return std::string();
        const std::string& json = e.json;
        // Text loses its outer quotes but keeps its escapes; numbers, true, false and null come
        // back as written.
        return json.size() >= 2 && json.front() == '"' ? json.substr(1, json.size() - 2) : json;
    }
    return std::string();
}

} // namespace kite
