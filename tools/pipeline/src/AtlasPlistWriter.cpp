// Frames are neither trimmed nor rotated: offset is {0,0} and the source colour rect is
// the whole picture.
#include "AtlasPlistWriter.h"

namespace pipeline {

namespace {

// Builds the whole plist as one string in memory, which the caller then saves. The write method
// adds the fixed header, one dictionary for each frame in the order of the atlas, and the
// metadata; the small helpers format points and rectangles and escape text for XML. Nothing here
// can report an error, and the frames are taken as the packer left them.
std::string escapeXml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        // Escaping goes character by character into a new string, so the '&' of an entity just
        // added is not escaped again: a<b becomes a&lt;b.
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string point(int x, int y) {
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

// Nests two points, origin then size: rect(3, 3, 32, 16) gives {{3,3},{32,16}}.
std::string rect(int x, int y, int w, int h) {
    return "{" + point(x, y) + "," + point(w, h) + "}";
}

// Only the value is escaped, so the key has to be a plain literal without XML characters.
void keyString(std::string& out, const std::string& indent, const std::string& key,
               const std::string& value) {
    out += indent + "<key>" + key + "</key>\n" + indent + "<string>" + escapeXml(value) + "</string>\n";
}

void appendFrame(std::string& out, const PackedFrame& frame) {
    const std::string indent = "                ";
    // The frame name is free text used as a key, so it is escaped here and does not go through
    // keyString.
    out += "            <key>" + escapeXml(frame.name) + "</key>\n";
    out += "            <dict>\n";
    keyString(out, indent, "frame", rect(frame.x, frame.y, frame.width, frame.height));
    keyString(out, indent, "offset", point(0, 0));
    out += indent + "<key>rotated</key>\n" + indent + "<false/>\n";
    keyString(out, indent, "sourceColorRect", rect(0, 0, frame.width, frame.height));
    keyString(out, indent, "sourceSize", point(frame.width, frame.height));
    out += "            </dict>\n";
}

} // namespace

std::string AtlasPlistWriter::write(const PackedAtlas& atlas, const std::string& textureFile) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n"
                      "    <dict>\n"
                      "        <key>frames</key>\n"
                      "        <dict>\n";
    for (const PackedFrame& frame : atlas.frames)
        appendFrame(out, frame);
    out += "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>2</integer>\n";
    const std::string indent = "            ";
    // The same file name goes into both texture keys, so the two cannot disagree.
    keyString(out, indent, "realTextureFileName", textureFile);
    keyString(out, indent, "size", point(atlas.page.width(), atlas.page.height()));
    keyString(out, indent, "textureFileName", textureFile);
    out += "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return out;
}

} // namespace pipeline
