// Timeline key frames: reading them strictly, and bringing a node to a frame.
#include "TimelineData.h"

#include "kite/Log.h"
#include "kite/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kite::ui {

namespace {

// One row ties a property to its name in the file and to whether its value can be blended between
// two key frames.
struct PropertyEntry {
    TrackProperty property;
    const char* name;
    bool tweenable;
};

// The names serve both as the strings readTrack accepts and as the text of error messages. The two
// properties marked false carry a flag and a picture, which have no values in between.
const PropertyEntry kProperties[] = {
    {TrackProperty::POSITION, "position", true},
    {TrackProperty::SCALE, "scale", true},
    {TrackProperty::ROTATION, "rotation", true},
    {TrackProperty::OPACITY, "opacity", true},
    {TrackProperty::COLOR, "color", true},
    {TrackProperty::VISIBLE, "visible", false},
    {TrackProperty::SPRITE_FRAME, "spriteFrame", false},
};

// Falls back to the first row so that a reference can be returned in any case. A property added to
// the enum needs its own row here, or it would answer to "position".
const PropertyEntry& entryOf(TrackProperty property) {
    for (const PropertyEntry& entry : kProperties)
        if (entry.property == property)
            return entry;
    return kProperties[0];
}

// Joins the permitted names for an error message, for example "position, scale", with no separator
// before the first.
std::string allowedNames(const TimelineRules& rules) {
    std::string names;
    for (TrackProperty property : rules.properties)
        names += (names.empty() ? "" : ", ") + std::string(propertyName(property));
    return names;
}

// Reads a key frame's "value" in the shape its property needs.
bool readKeyValue(TrackProperty property, const json::Value& value, const std::string& where,
                  json::ErrorList& errors, KeyFrame& key) {
    Vec2 pair;
    Color3B color;
    uint8_t opacity = 0;
    // A case that fails with `break` reaches the shared message after the switch; the others add
    // their own message and return. Whichever way it fails, `errors` has to grow, because
    // readKeyFrame ignores the returned bool and goes by the error count.
    switch (property) {
    case TrackProperty::POSITION:
        if (!json::readVec2(value, pair))
            break;
        key.values[0] = pair.x;
        key.values[1] = pair.y;
        return true;
    // Takes one number or a pair, unlike a position, which is why the shared message has two
    // wordings.
    case TrackProperty::SCALE:
        if (!json::readScale(value, pair))
            break;
        key.values[0] = pair.x;
        key.values[1] = pair.y;
        return true;
    case TrackProperty::ROTATION:
        if (!json::readNumber(value, key.values[0])) {
            errors.add(where, "'value' must be a number");
            return false;
        }
        return true;
    case TrackProperty::OPACITY:
        if (!json::readOpacity(value, opacity)) {
            errors.add(where, "'value' must be an integer from 0 to 255");
            return false;
        }
        key.values[0] = opacity;
        return true;
    case TrackProperty::COLOR:
        if (!json::readColor(value, color)) {
            errors.add(where, "'value' must be [r, g, b] (integers 0 to 255)");
            return false;
        }
        key.values[0] = color.r;
        key.values[1] = color.g;
        key.values[2] = color.b;
        return true;
    case TrackProperty::VISIBLE:
        if (!value.IsBool()) {
            errors.add(where, "'value' must be true or false");
            return false;
        }
        key.flag = value.GetBool();
        return true;
    case TrackProperty::SPRITE_FRAME: {
        // The reader of pictures gets the error list itself, so no further message is added here.
        std::optional<PictureRef> picture = readPictureValue(value, where + ": 'value'", errors);
        if (!picture)
            return false;
        key.picture = *picture;
        return true;
    }
    }
    errors.add(where, property == TrackProperty::SCALE ? "'value' must be a number or [x, y]"
                                                       : "'value' must be [x, y] (two numbers)");
    return false;
}

// Reads all keys of the object before giving up, so one pass can report several mistakes. The key
// frame is returned only if the error list did not grow meanwhile.
std::optional<KeyFrame> readKeyFrame(const json::Value& value, const std::string& where,
                                     TrackProperty property, int duration, json::ErrorList& errors) {
    json::ObjectReader reader(value, where, errors);
    if (!reader.isObject())
        return std::nullopt;
    // The list is shared with the whole file and may already hold errors from elsewhere; only the
    // difference from this count speaks about this key frame.
    size_t before = errors.size();
    KeyFrame key;
    key.frame = reader.integer("frame", 0, duration, true).value_or(-1);
    // Only an explicit true is refused for a property that changes in steps; an explicit false is
    // accepted, and a missing key leaves the default in place.
    if (std::optional<bool> tween = reader.boolean("tween")) {
        if (*tween && !isTweenable(property))
            reader.keyError("tween",
                            std::string("cannot be true: '") + propertyName(property) + "' changes in steps");
        key.tween = *tween;
    }
    if (const json::Value* v = reader.require("value"))
        readKeyValue(property, *v, where, errors, key);
    reader.finish();
    if (errors.size() != before)
        return std::nullopt;
    // KeyFrame starts with tween set to true, so a "visible" key frame that says nothing about
    // tweening would otherwise count as blended in applyTrack.
    if (!isTweenable(property))
        key.tween = false;
    return key;
}

// Like readKeyFrame, collects as many errors as it can and returns a track only if none were
// added. One bad key frame therefore drops the whole track.
std::optional<Track> readTrack(const json::Value& value, const std::string& where, const TimelineRules& rules,
                               int duration, json::ErrorList& errors) {
    json::ObjectReader reader(value, where, errors);
    if (!reader.isObject())
        return std::nullopt;
    size_t before = errors.size();
    Track track;
    track.target = reader.string(rules.targetKey, true).value_or("");
    // The count check keeps a target that already failed to read from being reported a second time
    // as empty.
    if (track.target.empty() && errors.size() == before)
        reader.keyError(rules.targetKey, "is empty");
    std::optional<std::string> property = reader.string("property", true);
    bool known = false;
    if (property) {
        // Compares with the rules' own list, so a property that exists in kProperties but is not
        // permitted here is refused just like a misspelt one.
        for (TrackProperty allowed : rules.properties)
            if (*property == propertyName(allowed)) {
                track.property = allowed;
                known = true;
            }
        if (!known)
            reader.keyError("property", "'" + *property + "' is not one of " + allowedNames(rules));
    }
    // Fetched even when the property was refused, so that a missing or misshapen array is reported
    // in the same pass. The key frames themselves are read only for a known property, since it
    // decides the shape of their values.
    const json::Value* frames = reader.require("frames");
    if (frames && !frames->IsArray())
        reader.keyError("frames", "must be an array of key frames");
    else if (frames && frames->Empty())
        reader.keyError("frames", "needs at least one key frame");
    else if (frames && known) {
        for (rapidjson::SizeType i = 0; i < frames->Size(); ++i) {
            std::string at = where + ": frames[" + std::to_string(i) + "]";
            std::optional<KeyFrame> key = readKeyFrame((*frames)[i], at, track.property, duration, errors);
            if (!key)
                continue;
            // Equal frames are refused too: after 0 and 10, another 10 is an error. keyIndexAt
            // searches by halves and needs this order, and applyTrack divides by the distance
            // between neighbours, which must not be zero.
            if (!track.frames.empty() && key->frame <= track.frames.back().frame)
                errors.add(at, "frame " + std::to_string(key->frame) + " does not come after frame " +
                                   std::to_string(track.frames.back().frame) +
                                   "; key frames must be in increasing order");
            // A key frame out of order is still stored, so the next one is compared with it; the
            // error just added makes the track be dropped at the end.
            track.frames.push_back(*key);
        }
    }
    reader.finish();
    if (errors.size() != before)
        return std::nullopt;
    return track;
}

// An absent list is no error. Each entry stands alone: a bad one is reported and left out while
// the others are kept.
void readAnimations(json::ObjectReader& reader, TimelineData& data) {
    const json::Value* list = reader.take("animations");
    if (!list)
        return;
    if (!list->IsArray()) {
        reader.keyError("animations", "must be an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        // The entry reports into the same list as `reader`, so the count taken below sees its
        // errors.
        json::ObjectReader entry((*list)[i], reader.where() + ": animations[" + std::to_string(i) + "]",
                                 reader.errors());
        size_t before = reader.errors().size();
        AnimationInfo info;
        info.name = entry.string("name", true).value_or("");
        info.startIndex = entry.integer("start", 0, data.duration, true).value_or(0);
        info.endIndex = entry.integer("end", 0, data.duration, true).value_or(0);
        entry.finish();
        if (reader.errors().size() != before)
            continue;
        // Start and end may be equal, which names a single frame. Names must be unique, and the
        // first entry with a name keeps it.
        if (info.name.empty())
            entry.keyError("name", "is empty");
        else if (info.startIndex > info.endIndex)
            entry.error("'start' " + std::to_string(info.startIndex) + " is after 'end' " +
                        std::to_string(info.endIndex));
        else if (std::any_of(data.animations.begin(), data.animations.end(),
                             [&](const AnimationInfo& other) { return other.name == info.name; }))
            entry.keyError("name", "'" + info.name + "' names another animation already");
        else
            data.animations.push_back(info);
    }
}

// Follows the pattern of readAnimations, but events keep the order of the file, and several may
// share a frame or a name.
void readEvents(json::ObjectReader& reader, TimelineData& data) {
    const json::Value* list = reader.take("events");
    if (!list)
        return;
    if (!list->IsArray()) {
        reader.keyError("events", "must be an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        json::ObjectReader entry((*list)[i], reader.where() + ": events[" + std::to_string(i) + "]",
                                 reader.errors());
        size_t before = reader.errors().size();
        FrameEvent event;
        event.frame = entry.integer("frame", 0, data.duration, true).value_or(0);
        event.name = entry.string("name", true).value_or("");
        entry.finish();
        if (reader.errors().size() == before)
            data.events.push_back(event);
    }
}

// The last key frame at or before `frame`, or -1 before the first.
int keyIndexAt(const Track& track, int frame) {
    // upper_bound finds the first key frame after `frame`, and the one before it is the answer.
    // With key frames at 0, 10 and 20, frame 10 gives 2 - 1 = 1 and frame 25 gives 3 - 1 = 2. If
    // the first key frame is later than `frame`, the result is 0 - 1 = -1.
    auto after = std::upper_bound(track.frames.begin(), track.frames.end(), frame,
                                  [](int f, const KeyFrame& key) { return f < key.frame; });
    return static_cast<int>(after - track.frames.begin()) - 1;
}

// Rounds to the nearest integer, then limits to the byte range: 127.5 becomes 128 and 300 becomes
// 255. The limits are written as long because std::clamp needs the same type as lround returns.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// `v` holds the numbers to set, blended or not, while the flag and the picture come straight from
// the key frame because they are never blended.
void setValues(Node* node, TrackProperty property, const float* v, const KeyFrame& key) {
    switch (property) {
    case TrackProperty::POSITION:
        node->setPosition(v[0], v[1]);
        break;
    case TrackProperty::SCALE:
        node->setScale(v[0], v[1]);
        break;
    case TrackProperty::ROTATION:
        node->setRotation(v[0]);
        break;
    case TrackProperty::OPACITY:
        node->setOpacity(toByte(v[0]));
        break;
    case TrackProperty::COLOR:
        node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2])));
        break;
    case TrackProperty::VISIBLE:
        node->setVisible(key.flag);
        break;
    case TrackProperty::SPRITE_FRAME: {
        std::string error;
        // A picture that cannot be shown is only logged. applyTrack has noted the key frame by
        // then, so the message does not come back for each frame until another key frame is
        // applied.
        if (!showPictureOn(node, key.picture, error))
            kite::log("ActionTimeline: spriteFrame of '%s' at frame %d: %s", node->getName().c_str(),
                      key.frame, error.c_str());
        break;
    }
    }
}

} // namespace

const char* propertyName(TrackProperty property) {
    return entryOf(property).name;
}

bool isTweenable(TrackProperty property) {
    return entryOf(property).tweenable;
}

// Bad tracks, animations and events are left out of the result, so a caller learns of them from
// the reader's error list. finish() is not called on `reader` here.
TimelineData readTimeline(json::ObjectReader& reader, const TimelineRules& rules) {
    TimelineData data;
    data.source = reader.errors().file();
    // Read before everything else because it is the upper limit for the frames of tracks,
    // animations and events. The cap keeps the sum of two frame numbers within an int.
    data.duration = reader.integer("duration", 0, INT_MAX / 2, true).value_or(0);
    if (const json::Value* tracks = reader.take("tracks")) {
        if (!tracks->IsArray())
            reader.keyError("tracks", "must be an array");
        else
            for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
                std::string at = reader.where() + ": tracks[" + std::to_string(i) + "]";
                std::optional<Track> track =
                    readTrack((*tracks)[i], at, rules, data.duration, reader.errors());
                if (!track)
                    continue;
                // One node may have several tracks, but only one per property, since two would set
                // the same value in turn. A "scale" track next to a "position" track for the same
                // target is fine.
                bool twice = std::any_of(data.tracks.begin(), data.tracks.end(), [&](const Track& other) {
                    return other.target == track->target && other.property == track->property;
                });
                if (twice)
                    reader.errors().add(at, std::string("a second '") + propertyName(track->property) +
                                                "' track for '" + track->target + "'");
                else
                    data.tracks.push_back(std::move(*track));
            }
    }
    if (rules.allowAnimations)
        readAnimations(reader, data);
    if (rules.allowEvents)
        readEvents(reader, data);
    return data;
}

// The caller keeps `lastKey` for each pairing of track and node, because the track itself is
// shared and holds no playing state.
void applyTrack(const Track& track, Node* node, int frame, int& lastKey) {
    int index = keyIndexAt(track, frame);
    // Before the first key frame the node is left as it is. Resetting `lastKey` makes the first
    // key frame count as new when playback reaches it again.
    if (index < 0) {
        lastKey = -1;
        return;
    }
    const KeyFrame& key = track.frames[static_cast<size_t>(index)];
    bool between = key.tween && static_cast<size_t>(index) + 1 < track.frames.size() && frame > key.frame;
    if (index == lastKey && !between)
        return;
    lastKey = index;
    float values[3] = {key.values[0], key.values[1], key.values[2]};
    if (between) {
        const KeyFrame& next = track.frames[static_cast<size_t>(index) + 1];
        // The share of the way to the next key frame: from frame 10 to 20, frame 15 gives 5 / 10 =
        // 0.5, so a value going from 0 to 100 is set to 50.
        float t = static_cast<float>(frame - key.frame) / static_cast<float>(next.frame - key.frame);
        // Blends all three slots whatever the property; slots it does not use are zero in both key
        // frames and ignored by setValues. Rotation is blended as a plain number, so 350 to 10
        // runs back through 180.
        for (int i = 0; i < 3; ++i)
            values[i] = key.values[i] + (next.values[i] - key.values[i]) * t;
    }
    setValues(node, track.property, values, key);
}

} // namespace kite::ui
