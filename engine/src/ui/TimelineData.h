// The parsed form of a timeline (of a scene file, or of one armature animation): key
// frames per named node and property, named animations, frame events. Immutable once
// read; timelines share it.
#pragma once

#include "JsonReader.h"
#include "PictureRef.h"

#include "kite/Timeline.h"

#include <string>
#include <vector>

namespace kite {
class Node;
}

namespace kite::ui {

enum class TrackProperty { POSITION, SCALE, ROTATION, OPACITY, COLOR, VISIBLE, SPRITE_FRAME };

struct KeyFrame {
    int frame = 0;
    float values[3] = {0, 0, 0}; // x, y / r, g, b / the single number.
    bool flag = false;           // `visible`.
    PictureRef picture;          // `spriteFrame`.
    bool tween = true;           // Whether the value moves linearly towards the next key frame.
};

struct Track {
    std::string target; // The node (or bone) name.
    TrackProperty property = TrackProperty::POSITION;
    std::vector<KeyFrame> frames; // Strictly increasing frames, at least one.
};

struct FrameEvent {
    int frame = 0;
    std::string name;
};

struct TimelineData {
    std::string source; // The file, for messages.
    int duration = 0;   // The last frame.
    std::vector<Track> tracks;
    std::vector<AnimationInfo> animations;
    std::vector<FrameEvent> events;
};

const char* propertyName(TrackProperty property);
bool isTweenable(TrackProperty property);

// What a timeline reader accepts: the properties allowed and how a track names its node.
struct TimelineRules {
    std::vector<TrackProperty> properties;
    const char* targetKey = "node";
    bool allowAnimations = true;
    bool allowEvents = true;
};

// Reads the tracks, animations and events of `reader` (its "duration" too); errors go
// to the reader's list.
TimelineData readTimeline(json::ObjectReader& reader, const TimelineRules& rules);

// Brings `node` to `frame` of `track`. `lastKey` is the key frame applied last for this
// node (-1 for none): a value that does not tween is set only when its key frame
// changes, so code may change the property between key frames.
void applyTrack(const Track& track, Node* node, int frame, int& lastKey);

} // namespace kite::ui
