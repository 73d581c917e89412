// Atlas formats 2 and 3: the same four facts of a frame under different keys.
#include "AtlasReader.h"

#include "PlistFields.h"

namespace kite {

namespace {

// Reads a parsed atlas plist into one common form, whichever of two formats it uses. The format
// number in the metadata selects a row of key names, and readFrame then follows the same steps for
// both formats with those keys. Reading stops at the first error, which names the plist and, where
// it applies, the frame. checkBounds is a separate step because it needs the pixel size of the
// texture, which the plist reading does not use.
struct FormatKeys {
    int format;
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};

const FormatKeys kFormats[] = {
    {2, "frame", "offset", "rotated", "sourceSize"},
    {3, "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"},
};

const FormatKeys* findFormat(int format) {
    // An unknown format gives null, which read turns into an error before any frame is read.
    for (const FormatKeys& keys : kFormats)
        if (keys.format == format)
            return &keys;
    return nullptr;
}

std::vector<std::string> readAliases(const ValueMap& entry, PlistFields& fields) {
    std::vector<std::string> aliases;
    auto it = entry.find("aliases");
    if (it == entry.end())
        return aliases;
    // Aliases are optional, so a missing key is no error. A wrong type is recorded in `fields`,
    // and the returned list counts only if the caller then finds `fields` ok.
    if (it->second.getType() != Value::Type::VECTOR) {
        fields.fail("key 'aliases' is not an array");
        return aliases;
    }
    for (const Value& alias : it->second.asValueVector()) {
        if (alias.getType() != Value::Type::STRING) {
            fields.fail("key 'aliases' holds something other than names");
            break;
        }
        aliases.push_back(alias.asString());
    }
    return aliases;
}

bool readFrame(const std::string& name, const Value& value, const FormatKeys& keys, const std::string& plist,
               AtlasFrame& frame, std::string& error) {
    std::string context = "'" + plist + "' frame '" + name + "'";
    if (value.getType() != Value::Type::MAP) {
        error = context + ": is not a dictionary";
        return false;
    }
    const ValueMap& entry = value.asValueMap();
    PlistFields fields(entry, context);
    frame.name = name;
    frame.rect = fields.rect(keys.rect);
    frame.offset = fields.point(keys.offset);
    frame.rotated = fields.flag(keys.rotated);
    frame.originalSize = fields.size(keys.sourceSize);
    // Accepted and checked, though the four facts above are enough to draw.
    if (keys.format == 2 && fields.has("sourceColorRect"))
        fields.rect("sourceColorRect");
    if (keys.format == 3 && fields.has("spriteSize"))
        fields.size("spriteSize");
    frame.aliases = readAliases(entry, fields);
    // Sizes are tested only when all fields were read properly. A width or height of zero is
    // accepted.
    if (fields.ok() && (frame.rect.size.width < 0 || frame.rect.size.height < 0))
        fields.fail("key '" + std::string(keys.rect) + "' has a negative size");
    if (!fields.ok()) {
        error = fields.error();
        return false;
    }
    return true;
}

} // namespace

FileResult<Atlas> AtlasReader::read(const ValueMap& root, const std::string& plist) {
    FileResult<Atlas> result;
    PlistFields top(root, "'" + plist + "'");
    const ValueMap& metadata = top.dictionary("metadata");
    const ValueMap& frames = top.dictionary("frames");
    if (!top.ok()) {
        result.error = top.error();
        return result;
    }
    PlistFields meta(metadata, "'" + plist + "' metadata");
    int format = meta.integer("format");
    // The real file name wins: `textureFileName` may lack a resolution suffix.
    result.value.textureFile = meta.text("realTextureFileName", meta.text("textureFileName", ""));
    // The real name is tried first and the plain one is its fallback, so an empty result means
    // that neither gave a usable name.
    if (meta.ok() && result.value.textureFile.empty())
        meta.fail("missing key 'textureFileName' (or 'realTextureFileName')");
    const FormatKeys* keys = findFormat(format);
    // The format is judged only if the metadata was readable, so a missing number is not also
    // reported as an unsupported one.
    if (meta.ok() && !keys)
        meta.fail("format " + std::to_string(format) + " is not supported (2 or 3)");
    if (!meta.ok()) {
        result.error = meta.error();
        return result;
    }
    for (const auto& entry : frames) {
        AtlasFrame frame;
        // `keys` cannot be null here, as the check above has returned in that case. After a
        // failure the value still holds the frames read so far, so callers have to look at the
        // error first.
        if (!readFrame(entry.first, entry.second, *keys, plist, frame, result.error))
            return result;
        result.value.frames.push_back(std::move(frame));
    }
    return result;
}

// Returns an empty string when every frame fits, else a message about the first one that does not.
std::string AtlasReader::checkBounds(const Atlas& atlas, int pixelsWide, int pixelsHigh,
                                     const std::string& plist) {
    for (const AtlasFrame& frame : atlas.frames) {
        // A rotated frame occupies its height across and its width down.
        float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        // A rotated frame at (10, 20) with size 30 x 50 covers 50 across and 30 down, so the
        // texture has to be at least 60 x 50.
        float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        // Only going past an edge is an error; a frame that ends exactly on the right or bottom
        // edge fits.
        if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 || frame.rect.origin.x + w > pixelsWide ||
            frame.rect.origin.y + h > pixelsHigh)
            return "'" + plist + "' frame '" + frame.name + "': lies outside its texture '" +
                   atlas.textureFile + "' (" + std::to_string(pixelsWide) + "x" + std::to_string(pixelsHigh) +
                   ")";
    }
    return std::string();
}

} // namespace kite
