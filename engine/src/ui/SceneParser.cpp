// Scene files: the table of node kinds and properties, read strictly. Every message
// names the file and the node's path.
#include "SceneData.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>

namespace kite::ui {

namespace {

// Gives each kind its own bit, so a set of kinds fits in one unsigned: SPRITE has the value 1 and
// becomes 2, BUTTON has the value 3 and becomes 8.
constexpr unsigned bit(NodeKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

// Relies on PARTICLE being the last enumerator: its value is 10, so (1 << 11) - 1 = 2047 sets bits
// 0 to 10. A kind added after it would be left out of this mask and of each mask built from it.
constexpr unsigned kAllKinds = (1u << (static_cast<unsigned>(NodeKind::PARTICLE) + 1)) - 1;
constexpr unsigned kWidgets = bit(NodeKind::IMAGE_VIEW) | bit(NodeKind::BUTTON) | bit(NodeKind::LOADING_BAR) |
                              bit(NodeKind::SLIDER) | bit(NodeKind::TEXT) | bit(NodeKind::TEXT_BMFONT);
constexpr unsigned kFlippable = bit(NodeKind::SPRITE) | bit(NodeKind::IMAGE_VIEW);
constexpr unsigned kBlendable = kFlippable | bit(NodeKind::PARTICLE);
// For the two excluded kinds parseNode does not take 'children', so the key is still there when
// finish() looks for leftovers.
constexpr unsigned kWithChildren = kAllKinds & ~bit(NodeKind::PROJECT_NODE) & ~bit(NodeKind::PARTICLE);
// Kinds whose size the layout may set; the others take the size of their content.
constexpr unsigned kSizable = bit(NodeKind::NODE) | bit(NodeKind::IMAGE_VIEW) | bit(NodeKind::BUTTON) |
                              bit(NodeKind::LOADING_BAR) | bit(NodeKind::SLIDER) |
                              bit(NodeKind::LAYER_COLOR) | bit(NodeKind::PROJECT_NODE);

// Stands in for "no upper limit" where a number has only a lower bound.
constexpr float kHuge = std::numeric_limits<float>::max();

// `required` lists the keys that must be present on a node of this kind. Their values are still
// read by the property table, so a required key needs a row there as well.
struct KindEntry {
    const char* name;
    NodeKind kind;
    std::vector<const char*> required;
};

// Names are compared exactly, including case. The same table serves parsing, kindName and the
// lists in messages, so a new kind needs a row here to be accepted at all.
const KindEntry kKinds[] = {
    {"Node", NodeKind::NODE, {}},
    {"Sprite", NodeKind::SPRITE, {}},
    {"ImageView", NodeKind::IMAGE_VIEW, {}},
    {"Button", NodeKind::BUTTON, {"normal"}},
    {"LoadingBar", NodeKind::LOADING_BAR, {"picture"}},
    {"Slider", NodeKind::SLIDER, {"bar", "ball"}},
    {"Text", NodeKind::TEXT, {"fontName"}},
    {"TextBMFont", NodeKind::TEXT_BMFONT, {"fntFile"}},
    {"LayerColor", NodeKind::LAYER_COLOR, {}},
    {"ProjectNode", NodeKind::PROJECT_NODE, {"file"}},
    {"Particle", NodeKind::PARTICLE, {"file"}},
};

std::string kindList() {
    std::string names;
    for (const KindEntry& entry : kKinds)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

std::string kindNames(unsigned mask) {
    std::string names;
    for (const KindEntry& entry : kKinds)
        if (mask & bit(entry.kind))
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

using Reader = json::ObjectReader;
using Parse = void (*)(Reader& reader, const char* key, NodeData& node);

// A row applies to a node when the node's kind bit is in `kinds`. One key may have several rows if
// their masks do not overlap, as 'percent' does; with an overlap the key would be read twice for
// the same node.
struct PropertyEntry {
    const char* key;
    unsigned kinds;
    Parse parse;
};

// An absent key and a bad value both give nullopt, but the bad value also leaves an error. Zero is
// accepted in either direction.
std::optional<Size> readSize(Reader& reader, const char* key) {
    std::optional<Vec2> size = reader.vec2(key);
    if (!size)
        return std::nullopt;
    if (size->x < 0 || size->y < 0) {
        reader.keyError(key, "must not be negative");
        return std::nullopt;
    }
    return Size(size->x, size->y);
}

// Fills one axis from the key names given, so both directions share the same rules. Only the
// percent size has a lower bound of 0; positions and margins may be negative. Absent numbers stay
// unset, while an absent stretch becomes false.
void readAxis(Reader& reader, LayoutAxis& axis, const char* percentPosition, const char* percentSize,
              const char* stretch, const char* nearMargin, const char* farMargin) {
    axis.percentPosition = reader.number(percentPosition);
    axis.percentSize = reader.number(percentSize, 0, kHuge);
    axis.stretch = reader.boolean(stretch).value_or(false);
    axis.nearMargin = reader.number(nearMargin);
    axis.farMargin = reader.number(farMargin);
}

// Sets node.layout only when the whole object was read without a new error. It consults node.kind,
// so parseNode must have set the kind before the table runs.
void parseLayout(Reader& owner, const char* key, NodeData& node) {
    const json::Value* value = owner.take(key);
    if (!value)
        return;
    Reader reader(*value, owner.where() + ": 'layout'", owner.errors());
    if (!reader.isObject())
        return;
    // The list is shared by the whole file and may already hold errors of other nodes, so only the
    // messages added from here on count against this layout.
    size_t before = owner.errors().size();
    LayoutComponent layout;
    readAxis(reader, layout.horizontal, "percentX", "percentWidth", "stretchWidth", "left", "right");
    readAxis(reader, layout.vertical, "percentY", "percentHeight", "stretchHeight", "bottom", "top");
    reader.finish();
    // Stops before the conflict checks, which would otherwise judge a layout with some of its
    // values missing and add misleading messages.
    if (owner.errors().size() != before)
        return;
    std::string horizontal = layout.horizontal.conflict(), vertical = layout.vertical.conflict();
    if (!horizontal.empty())
        reader.error("horizontally, " + horizontal);
    if (!vertical.empty())
        reader.error("vertically, " + vertical);
    // Only stretching and percent sizes change a node's size. A Sprite may therefore have 'left'
    // or 'percentX', but 'stretchWidth' on it is an error because its bit is not in kSizable.
    bool sizes = layout.horizontal.stretch || layout.horizontal.percentSize || layout.vertical.stretch ||
                 layout.vertical.percentSize;
    if (sizes && !(kSizable & bit(node.kind)))
        reader.error(std::string("a ") + kindName(node.kind) +
                     " takes the size of its content; stretching and percent sizes apply to " +
                     kindNames(kSizable));
    if (owner.errors().size() == before)
        node.layout = layout;
}

// An absent key leaves `additive` unset, while "normal" stores an explicit false. The difference
// matters for a ProjectNode's file, whose root keeps only what the outer node leaves unset.
void parseBlend(Reader& reader, const char* key, NodeData& node) {
    std::optional<std::string> blend = reader.string(key);
    if (!blend)
        return;
    if (*blend == "normal" || *blend == "additive")
        node.additive = *blend == "additive";
    else
        reader.keyError(key, "must be \"normal\" or \"additive\", not \"" + *blend + "\"");
}

void parseDirection(Reader& reader, const char* key, NodeData& node) {
    std::optional<std::string> direction = reader.string(key);
    if (!direction)
        return;
    if (*direction == "left")
        node.direction = LoadingBar::Direction::LEFT;
    else if (*direction == "right")
        node.direction = LoadingBar::Direction::RIGHT;
    else
        reader.keyError(key, "must be \"left\" or \"right\", not \"" + *direction + "\"");
}

// Member pointers keep the table one line per property.
template <std::optional<PictureRef> NodeData::*Member>
void parsePicture(Reader& r, const char* k, NodeData& n) {
    n.*Member = readPicture(r, k);
}
template <std::optional<bool> NodeData::*Member> void parseBool(Reader& r, const char* k, NodeData& n) {
    n.*Member = r.boolean(k);
}
template <std::optional<std::string> NodeData::*Member>
void parseString(Reader& r, const char* k, NodeData& n) {
    n.*Member = r.string(k);
}
template <std::optional<Vec2> NodeData::*Member> void parseVec2(Reader& r, const char* k, NodeData& n) {
    n.*Member = r.vec2(k);
}
template <std::optional<Color3B> NodeData::*Member> void parseColor(Reader& r, const char* k, NodeData& n) {
    n.*Member = r.color(k);
}
// The reader's range includes its lower end, so 0 gets through it and has to be refused here. The
// member stays unset in that case.
template <std::optional<float> NodeData::*Member> void parsePositive(Reader& r, const char* k, NodeData& n) {
    std::optional<float> value = r.number(k, 0, kHuge);
    if (value && *value <= 0)
        r.keyError(k, "must be above 0");
    else
        n.*Member = value;
}

// Only bitmap fonts are drawn, so a font is always a ".fnt" file.
template <std::optional<std::string> NodeData::*Member>
void parseFont(Reader& r, const char* k, NodeData& n) {
    std::optional<std::string> font = r.string(k);
    const std::string suffix = ".fnt";
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // suffix. It also refuses a bare ".fnt", which has no name before the suffix; "a.fnt" is the
    // shortest form accepted. The comparison is case-sensitive.
    if (font &&
        (font->size() <= suffix.size() || font->compare(font->size() - suffix.size(), suffix.size(), suffix)))
        r.keyError(k, "must name a bitmap font (a \".fnt\" file), not '" + *font + "'");
    else
        n.*Member = font;
}

// Rows run in this order for each node, so it is also the order in which a node's property errors
// appear. A property needs a row here, a member in NodeData, and a mask naming the kinds that
// accept it.
const PropertyEntry kPropertyTable[] = {
    {"tag", kAllKinds, [](Reader& r, const char* k, NodeData& n) { n.tag = r.integer(k, INT_MIN, INT_MAX); }},
    {"position", kAllKinds, parseVec2<&NodeData::position>},
    {"anchor", kAllKinds, parseVec2<&NodeData::anchor>},
    {"size", kAllKinds & ~bit(NodeKind::PARTICLE),
     [](Reader& r, const char* k, NodeData& n) { n.size = readSize(r, k); }},
    {"scale", kAllKinds, [](Reader& r, const char* k, NodeData& n) { n.scale = r.scale(k); }},
    {"rotation", kAllKinds, [](Reader& r, const char* k, NodeData& n) { n.rotation = r.number(k); }},
    {"z", kAllKinds, [](Reader& r, const char* k, NodeData& n) { n.z = r.integer(k, INT_MIN, INT_MAX); }},
    {"visible", kAllKinds, parseBool<&NodeData::visible>},
    {"opacity", kAllKinds, [](Reader& r, const char* k, NodeData& n) { n.opacity = r.opacity(k); }},
    {"color", kAllKinds, parseColor<&NodeData::color>},
    {"cascadeOpacity", kAllKinds, parseBool<&NodeData::cascadeOpacity>},
    {"cascadeColor", kAllKinds, parseBool<&NodeData::cascadeColor>},
    {"flipX", kFlippable, parseBool<&NodeData::flipX>},
    {"flipY", kFlippable, parseBool<&NodeData::flipY>},
    {"blend", kBlendable, parseBlend},
    {"layout", kAllKinds, parseLayout},
    {"enabled", kWidgets, parseBool<&NodeData::enabled>},
    {"bright", kWidgets, parseBool<&NodeData::bright>},
    {"touchEnabled", kWidgets, parseBool<&NodeData::touchEnabled>},
    {"swallowTouches", kWidgets, parseBool<&NodeData::swallowTouches>},
    {"picture", bit(NodeKind::SPRITE) | bit(NodeKind::IMAGE_VIEW) | bit(NodeKind::LOADING_BAR),
     parsePicture<&NodeData::picture>},
    {"normal", bit(NodeKind::BUTTON), parsePicture<&NodeData::normal>},
    {"pressed", bit(NodeKind::BUTTON), parsePicture<&NodeData::pressed>},
    {"disabled", bit(NodeKind::BUTTON), parsePicture<&NodeData::disabled>},
    {"title", bit(NodeKind::BUTTON), parseString<&NodeData::title>},
    {"titleFontName", bit(NodeKind::BUTTON), parseFont<&NodeData::titleFontName>},
    {"titleFontSize", bit(NodeKind::BUTTON), parsePositive<&NodeData::titleFontSize>},
    {"titleColor", bit(NodeKind::BUTTON), parseColor<&NodeData::titleColor>},
    {"zoomScale", bit(NodeKind::BUTTON),
     [](Reader& r, const char* k, NodeData& n) { n.zoomScale = r.number(k, -1, kHuge); }},
    {"bar", bit(NodeKind::SLIDER), parsePicture<&NodeData::bar>},
    {"progressBar", bit(NodeKind::SLIDER), parsePicture<&NodeData::progressBar>},
    {"ball", bit(NodeKind::SLIDER), parsePicture<&NodeData::ball>},
    {"ballPressed", bit(NodeKind::SLIDER), parsePicture<&NodeData::ballPressed>},
    {"percent", bit(NodeKind::LOADING_BAR),
     [](Reader& r, const char* k, NodeData& n) { n.percent = r.number(k, 0, 100); }},
    {"percent", bit(NodeKind::SLIDER),
     [](Reader& r, const char* k, NodeData& n) {
         // A slider's percent must be a whole number because Slider::setPercent takes an int; a
         // loading bar's row above also accepts fractions such as 12.5. Both end up in the same
         // float member.
         if (std::optional<int> percent = r.integer(k, 0, 100))
             n.percent = static_cast<float>(*percent);
     }},
    {"direction", bit(NodeKind::LOADING_BAR), parseDirection},
    {"text", bit(NodeKind::TEXT) | bit(NodeKind::TEXT_BMFONT), parseString<&NodeData::text>},
    {"fontName", bit(NodeKind::TEXT), parseFont<&NodeData::fontName>},
    {"fontSize", bit(NodeKind::TEXT), parsePositive<&NodeData::fontSize>},
    {"fntFile", bit(NodeKind::TEXT_BMFONT), parseFont<&NodeData::fntFile>},
    {"file", bit(NodeKind::PROJECT_NODE) | bit(NodeKind::PARTICLE), parseString<&NodeData::file>},
};

// Why `key` is not accepted on a node of `kind`.
std::string explainKey(const std::string& key, NodeKind kind) {
    // Joins the masks of all rows with this key, so that 'percent' on a Text is explained as
    // applying to both LoadingBar and Slider. A mask still at 0 afterwards means no kind knows the
    // key.
    unsigned kinds = 0;
    for (const PropertyEntry& entry : kPropertyTable)
        if (key == entry.key)
            kinds |= entry.kinds;
    // 'children' has no row in the table because parseNode handles it after the properties, so its
    // mask is supplied by hand.
    if (key == "children")
        kinds = kWithChildren;
    if (!kinds)
        return "unknown property '" + key + "'";
    return "'" + key + "' does not apply to a " + kindName(kind) + " (it applies to " + kindNames(kinds) +
           ")";
}

// Declared ahead because parseNode and parseChildren call each other, one level of the tree at a
// time.
std::optional<NodeData> parseNode(const json::Value& value, const std::string& parentPath, int index,
                                  json::ErrorList& errors);

// Must run after node.path is set, since the children build their own paths from it.
void parseChildren(Reader& reader, NodeData& node) {
    const json::Value* children = reader.take("children");
    if (!children)
        return;
    if (!children->IsArray()) {
        reader.keyError("children", "must be an array of nodes");
        return;
    }
    // A child that cannot be parsed is dropped and its siblings are still read, so one pass
    // reports errors throughout the tree. The index passed on is the place in the file's array,
    // which can differ from the place in node.children after a drop.
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
        if (std::optional<NodeData> child =
                parseNode((*children)[i], node.path, static_cast<int>(i), reader.errors()))
            node.children.push_back(std::move(*child));
}

// Returns nullopt only when the value is not an object or its kind is missing or unknown, since
// the kind decides which keys are allowed. After other errors the node is still returned with what
// could be read, and the caller has to look at `errors`.
std::optional<NodeData> parseNode(const json::Value& value, const std::string& parentPath, int index,
                                  json::ErrorList& errors) {
    // The third child of "menu" is called "menu/[2]" until its name is known, and keeps that path
    // if it has none. An empty parent path marks the root.
    std::string fallback = parentPath.empty() ? "root" : parentPath + "/[" + std::to_string(index) + "]";
    // This reader serves only to fetch the name. Its messages use the fallback path because the
    // final one depends on the result.
    Reader reader(value, "node '" + fallback + "'", errors);
    if (!reader.isObject())
        return std::nullopt;
    NodeData node;
    node.name = reader.string("name");
    if (node.name && !node.name->empty())
        node.path = parentPath.empty() ? *node.name : parentPath + "/" + *node.name;
    else
        node.path = fallback;
    // A second reader over the same object, whose messages carry the final path. It has not seen
    // the name being read, so 'name' is taken again to keep finish() from treating it as a
    // leftover.
    Reader named(value, "node '" + node.path + "'", errors);
    named.take("name");
    std::optional<std::string> kind = named.string("kind", true);
    if (!kind)
        return std::nullopt;
    const KindEntry* entry = nullptr;
    for (const KindEntry& candidate : kKinds)
        if (*kind == candidate.name)
            entry = &candidate;
    if (!entry) {
        named.error("unknown kind '" + *kind + "' (known: " + kindList() + ")");
        return std::nullopt;
    }
    node.kind = entry->kind;
    // Reports missing keys only; the values are read by the table below. A Slider without 'bar'
    // and 'ball' gets a message for each.
    for (const char* required : entry->required)
        named.require(required);
    // Properties of other kinds are not touched here, so their keys remain for finish() to report
    // through explainKey.
    for (const PropertyEntry& property : kPropertyTable)
        if (property.kinds & bit(node.kind))
            property.parse(named, property.key, node);
    // Checked after the table because it compares two properties. A title that is present but
    // empty needs the font as well.
    if (node.title && !node.titleFontName)
        named.error("a 'title' needs 'titleFontName' (a bitmap font)");
    if (kWithChildren & bit(node.kind))
        parseChildren(named, node);
    // Has to come last: a key not yet taken at this point is reported as unknown or as not
    // applying to this kind.
    named.finish([&](const std::string& key) { return explainKey(key, node.kind); });
    return node;
}

// How many nodes of the file's own tree carry each name.
void countNames(const NodeData& node, std::map<std::string, std::vector<const NodeData*>>& names) {
    // Nodes without a name, or with an empty one, are left out, so a track with an empty target
    // matches nothing and is reported.
    if (node.name && !node.name->empty())
        names[*node.name].push_back(&node);
    for (const NodeData& child : node.children)
        countNames(child, names);
}

// Matches each timeline track to exactly one node by name. Only this file's tree is searched: the
// contents of a ProjectNode belong to another file and cannot be targets. The map holds pointers
// into scene.root, so the tree must not change while it is in use.
void checkTrackTargets(const SceneData& scene, json::ErrorList& errors) {
    std::map<std::string, std::vector<const NodeData*>> names;
    countNames(scene.root, names);
    for (size_t i = 0; i < scene.timeline->tracks.size(); ++i) {
        const Track& track = scene.timeline->tracks[i];
        std::string where = "timeline: tracks[" + std::to_string(i) + "]";
        auto found = names.find(track.target);
        if (found == names.end()) {
            errors.add(where, "no node named '" + track.target + "' in the file");
            continue;
        }
        // A name carried by two or more nodes is legal as long as no track uses it, since a track
        // could not tell which of them it means.
        if (found->second.size() > 1) {
            errors.add(where, "'" + track.target + "' names " + std::to_string(found->second.size()) +
                                  " nodes; a track needs a name used once");
            continue;
        }
        NodeKind kind = found->second.front()->kind;
        // Of the track properties, only the sprite frame depends on the target's kind; for the
        // others it is enough that the node exists and is unique.
        if (track.property == TrackProperty::SPRITE_FRAME && kind != NodeKind::SPRITE &&
            kind != NodeKind::IMAGE_VIEW)
            errors.add(where, std::string("spriteFrame needs a Sprite or an ImageView; '") + track.target +
                                  "' is a " + kindName(kind));
    }
}

} // namespace

// A kind without a row in kKinds falls back to "Node", so the result is never null and can go
// straight into a message.
const char* kindName(NodeKind kind) {
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind)
            return entry.name;
    return "Node";
}

// Goes on after most errors, so that one run collects as many messages as possible; only text that
// is not JSON or a top level that is not an object ends it early. fullPath is left empty for the
// caller to fill in.
SceneData parseScene(const std::string& text, json::ErrorList& errors) {
    SceneData scene;
    scene.file = errors.file();
    // Set before the first return, so that the timeline is non-null even when parsing stops early.
    scene.timeline = std::make_shared<TimelineData>();
    rapidjson::Document document;
    if (!json::parseDocument(text, document, errors))
        return scene;
    Reader top(document, "", errors);
    if (!top.isObject())
        return scene;
    std::optional<std::string> format = top.string("format", true);
    if (format && *format != "kite-scene")
        top.keyError("format", "is '" + *format + "'; a scene file has \"kite-scene\"");
    // The range 1 to 1 admits a single version. The value is checked but not used further.
    std::optional<int> version = top.integer("version", 1, 1, true);
    (void)version;
    if (const json::Value* root = top.require("root")) {
        // If the root cannot be parsed, scene.root stays a default, unnamed node without children.
        if (std::optional<NodeData> node = parseNode(*root, "", 0, errors))
            scene.root = std::move(*node);
        // Tested here and not in parseNode, where a layout is valid for any node with a parent. A
        // faulty layout was left unset by parseLayout, so this message appears only for one that
        // was read without errors.
        if (scene.root.layout)
            errors.add("node '" + scene.root.path + "'",
                       "the root has no parent to lay it out in; drop 'layout'");
    }
    if (const json::Value* timeline = top.take("timeline")) {
        Reader reader(*timeline, "timeline", errors);
        if (reader.isObject()) {
            // Lists the track properties a scene file may animate; checkTrackTargets later adds
            // the one rule that depends on the target.
            TimelineRules rules;
            rules.properties = {TrackProperty::POSITION,    TrackProperty::SCALE, TrackProperty::ROTATION,
                                TrackProperty::OPACITY,     TrackProperty::COLOR, TrackProperty::VISIBLE,
                                TrackProperty::SPRITE_FRAME};
            auto data = std::make_shared<TimelineData>(readTimeline(reader, rules));
            reader.finish();
            scene.timeline = data;
        }
    }
    top.finish();
    // Needs both the tree and the timeline, so it follows both. When the root could not be parsed
    // no name is known, and each track adds a message of its own.
    checkTrackTargets(scene, errors);
    return scene;
}

// Lists files in tree order, parents before children. The nested files are not opened, and a file
// used by several nodes appears once for each of them.
void collectNestedFiles(const NodeData& node, std::vector<std::pair<std::string, std::string>>& out) {
    if (node.kind == NodeKind::PROJECT_NODE && node.file)
        out.emplace_back(*node.file, node.path);
    for (const NodeData& child : node.children)
        collectNestedFiles(child, out);
}

} // namespace kite::ui
