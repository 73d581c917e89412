// Armature files, read strictly: bones before their children, tracks on known bones.
#include "ArmatureData.h"

#include <algorithm>
#include <climits>

namespace kite::ui {

namespace {

using Reader = json::ObjectReader;

// Turns the text of an armature file into checked data, working down from the file to its
// armatures, then their bones and animations. Each level reads its members through an ObjectReader
// and adds problems to one shared error list, and most reading goes on after an error so that one
// pass can report many. A reader tells whether its own part failed by comparing the list's size
// with the size at its start. Bones are read before animations, because tracks are checked against
// the bone names.
std::optional<BoneData> readBone(const json::Value& value, const std::string& where,
                                 const std::vector<BoneData>& earlier, json::ErrorList& errors) {
    Reader reader(value, where, errors);
    if (!reader.isObject())
        return std::nullopt;
    size_t before = errors.size();
    BoneData bone;
    bone.name = reader.string("name", true).value_or("");
    bone.parent = reader.string("parent").value_or("");
    bone.picture = readPicture(reader, "picture");
    bone.position = reader.vec2("position").value_or(bone.position);
    bone.anchor = reader.vec2("anchor").value_or(bone.anchor);
    bone.rotation = reader.number("rotation").value_or(0);
    bone.scale = reader.scale("scale").value_or(bone.scale);
    bone.z = reader.integer("z", INT_MIN, INT_MAX).value_or(0);
    bone.opacity = reader.opacity("opacity").value_or(255);
    reader.finish();
    // Stops before the name checks, so a missing name, read as an empty string, is not also
    // reported as empty.
    if (errors.size() != before)
        return std::nullopt;
    // Looks only at bones accepted so far. A parent therefore has to come first in the array,
    // which rules out cycles and a bone that is its own parent, and lets Armature::init() attach
    // the sprites in a single pass.
    auto named = [&](const std::string& name) {
        return std::any_of(earlier.begin(), earlier.end(), [&](const BoneData& b) { return b.name == name; });
    };
    if (bone.name.empty())
        reader.keyError("name", "is empty");
    else if (named(bone.name))
        reader.keyError("name", "'" + bone.name + "' names another bone already");
    else if (!bone.parent.empty() && !named(bone.parent))
        reader.keyError("parent", "'" + bone.parent + "' is not a bone listed before this one");
    if (errors.size() != before)
        return std::nullopt;
    return bone;
}

std::optional<ArmatureAnimationData> readAnimation(const json::Value& value, const std::string& where,
                                                   const std::vector<BoneData>& bones,
                                                   json::ErrorList& errors) {
    Reader reader(value, where, errors);
    if (!reader.isObject())
        return std::nullopt;
    size_t before = errors.size();
    ArmatureAnimationData animation;
    animation.name = reader.string("name", true).value_or("");
    animation.loop = reader.boolean("loop").value_or(false);
    // Tracks here target bones and may change just these four properties, the ones
    // Armature::resetPose() can undo along with the rest pose. Allowing another property means
    // restoring it there too.
    TimelineRules rules;
    rules.properties = {TrackProperty::POSITION, TrackProperty::ROTATION, TrackProperty::SCALE,
                        TrackProperty::OPACITY};
    rules.targetKey = "bone";
    rules.allowAnimations = false;
    rules.allowEvents = false;
    auto timeline = std::make_shared<TimelineData>(readTimeline(reader, rules));
    reader.finish();
    if (errors.size() != before)
        return std::nullopt;
    if (animation.name.empty())
        reader.keyError("name", "is empty");
    // Goes through all the tracks instead of stopping at the first unknown bone, so each bad one
    // is reported with its index.
    for (size_t i = 0; i < timeline->tracks.size(); ++i) {
        const std::string& bone = timeline->tracks[i].target;
        if (std::none_of(bones.begin(), bones.end(), [&](const BoneData& b) { return b.name == bone; }))
            errors.add(where + ": tracks[" + std::to_string(i) + "]", "no bone named '" + bone + "'");
    }
    if (errors.size() != before)
        return std::nullopt;
    animation.timeline = timeline;
    return animation;
}

std::shared_ptr<const ArmatureData> readArmature(const json::Value& value, const std::string& where,
                                                 json::ErrorList& errors) {
    Reader reader(value, where, errors);
    if (!reader.isObject())
        return nullptr;
    size_t before = errors.size();
    auto armature = std::make_shared<ArmatureData>();
    // ArmatureDataManager compares this name with the file being removed to see who owns the
    // armature.
    armature->file = errors.file();
    armature->name = reader.string("name", true).value_or("");
    // Messages use the armature's name once it is known, as in "armature 'hero': bones[2]", and
    // fall back to its place in the array.
    std::string at = armature->name.empty() ? where : "armature '" + armature->name + "'";
    const json::Value* bones = reader.require("bones");
    if (bones && (!bones->IsArray() || bones->Empty()))
        reader.keyError("bones", "must be an array of at least one bone");
    else if (bones)
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i)
            if (auto bone =
                    readBone((*bones)[i], at + ": bones[" + std::to_string(i) + "]", armature->bones, errors))
                armature->bones.push_back(*bone);
    // Optional: an armature without animations is valid, while one without bones is not.
    const json::Value* animations = reader.take("animations");
    if (animations && !animations->IsArray())
        reader.keyError("animations", "must be an array");
    else if (animations)
        for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
            std::string place = at + ": animations[" + std::to_string(i) + "]";
            auto animation = readAnimation((*animations)[i], place, armature->bones, errors);
            if (!animation)
                continue;
            // Compared with the animations accepted so far, so of two with one name the second
            // gets the error. Unique names are what let playWithIndex() go through play() by name.
            bool twice =
                std::any_of(armature->animations.begin(), armature->animations.end(),
                            [&](const ArmatureAnimationData& a) { return a.name == animation->name; });
            if (twice)
                errors.add(place, "'" + animation->name + "' names another animation already");
            else
                armature->animations.push_back(*animation);
        }
    reader.finish();
    // Reported only when nothing else failed, which keeps a missing name from getting a second
    // message.
    if (armature->name.empty() && errors.size() == before)
        reader.keyError("name", "is empty");
    // An error in any bone or animation rejects the whole armature.
    return errors.size() == before ? armature : nullptr;
}

} // namespace

std::vector<std::shared_ptr<const ArmatureData>> parseArmatureFile(const std::string& text,
                                                                   json::ErrorList& errors) {
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    rapidjson::Document document;
    if (!json::parseDocument(text, document, errors))
        return armatures;
    Reader top(document, "", errors);
    if (!top.isObject())
        return armatures;
    // A wrong format is noted without stopping, so the rest of the file is still checked. A
    // missing one is reported by the reader itself, hence the test of the optional.
    std::optional<std::string> format = top.string("format", true);
    if (format && *format != "kite-armature")
        top.keyError("format", "is '" + *format + "'; an armature file has \"kite-armature\"");
    // The value is not kept; the call is there to report a version that is missing or other than
    // 1.
    top.integer("version", 1, 1, true);
    const json::Value* list = top.require("armatures");
    if (list && (!list->IsArray() || list->Empty()))
        top.keyError("armatures", "must be an array of at least one armature");
    else if (list)
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            auto armature = readArmature((*list)[i], "armatures[" + std::to_string(i) + "]", errors);
            if (!armature)
                continue;
            // Covers this file only. The same name in two files is settled by the registry, where
            // the later file wins.
            bool twice = std::any_of(armatures.begin(), armatures.end(),
                                     [&](const auto& other) { return other->name == armature->name; });
            if (twice)
                errors.add("armatures[" + std::to_string(i) + "]",
                           "'" + armature->name + "' names another armature already");
            else
                armatures.push_back(armature);
        }
    top.finish();
    return armatures;
}

} // namespace kite::ui
