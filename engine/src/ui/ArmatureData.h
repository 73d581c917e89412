// The parsed form of an armature file (".ExportJson"; see docs/armature.md): bones
// with a picture and a rest pose each, and animations keyed per bone.
#pragma once

#include "PictureRef.h"
#include "TimelineData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite::ui {

struct BoneData {
    std::string name;
    std::string parent; // Empty for a bone on the armature itself; else an earlier bone.
    std::optional<PictureRef> picture;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
    Vec2 scale{1, 1};
    int z = 0;
    uint8_t opacity = 255;
};

struct ArmatureAnimationData {
    std::string name;
    bool loop = false;
    std::shared_ptr<const TimelineData> timeline; // Tracks name bones.
};

struct ArmatureData {
    std::string name;
    std::string file;
    std::vector<BoneData> bones;
    std::vector<ArmatureAnimationData> animations;
};

// Parses an armature file's text; meaningful only when no error was added.
std::vector<std::shared_ptr<const ArmatureData>> parseArmatureFile(const std::string& text,
                                                                   json::ErrorList& errors);

} // namespace kite::ui
