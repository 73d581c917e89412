// Named animations and their plist form.
#include "kite/AnimationCache.h"

#include "PlistFields.h"
#include "kite/Log.h"
#include "kite/SpriteFrameCache.h"

#include <utility>
#include <vector>

namespace kite {

namespace {

// Keeps animations by name in a single shared cache and fills it from plist files. A load first
// brings in the sprite sheets the file names, then builds each animation from frames found in the
// sprite-frame cache, and stores the results only once all of them have been read. The helpers
// report failure through an error string carrying the plist, animation and frame, which the load
// passes back to its caller in the result.
AnimationCache* s_instance = nullptr;

// One frame entry: a frame name (one delay unit), or {spriteframe, delayUnits}.
// Empty on success, else the error after `context`.
std::string addFrame(Animation* animation, const Value& entry, const std::string& context) {
    std::string name;
    float units = 1;
    if (entry.getType() == Value::Type::STRING) {
        name = entry.asString();
    } else if (entry.getType() == Value::Type::MAP) {
        PlistFields fields(entry.asValueMap(), context);
        name = fields.text("spriteframe");
        units = fields.number("delayUnits", 1);
        // Zero units are accepted; such a frame adds no time to the animation.
        if (fields.ok() && units < 0)
            fields.fail("key 'delayUnits' is negative");
        if (!fields.ok())
            return fields.error();
    } else {
        return context + ": is neither a frame name nor a dictionary";
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
    // The lookup is by name only, so the sheet holding the frame has to be loaded before the
    // animation is read.
    if (!frame)
        return context + ": frame '" + name + "' is not in the sprite-frame cache";
    animation->addSpriteFrame(frame, units);
    return std::string();
}

Animation* readAnimation(const std::string& name, const Value& value, const std::string& plist,
                         std::string& error) {
    std::string context = "'" + plist + "' animation '" + name + "'";
    if (value.getType() != Value::Type::MAP) {
        error = context + ": is not a dictionary";
        return nullptr;
    }
    const ValueMap& entry = value.asValueMap();
    PlistFields fields(entry, context);
    // Problems are recorded in `fields` and tested together further down, before `frames` is
    // dereferenced for its list.
    auto frames = entry.find("frames");
    if (frames == entry.end() || frames->second.getType() != Value::Type::VECTOR)
        fields.fail(frames == entry.end() ? "missing key 'frames'" : "key 'frames' is not an array");
    // "delay" (seconds per frame) in the first format, "delayPerUnit" in the second.
    float delay = fields.has("delayPerUnit") ? fields.number("delayPerUnit") : fields.number("delay");
    // A missing key means one loop, while an explicit 0 is accepted and passed on as 0.
    int loops = fields.has("loops") ? fields.integer("loops") : 1;
    bool restore = fields.flag("restoreOriginalFrame", false);
    // The sign is checked here because setLoops gets an unsigned value, and -1 would turn into a
    // huge count.
    if (fields.ok() && (delay < 0 || loops < 0))
        fields.fail("a negative 'delay' or 'loops'");
    if (!fields.ok()) {
        error = fields.error();
        return nullptr;
    }
    Animation* animation = Animation::create();
    const ValueVector& list = frames->second.asValueVector();
    // One bad frame rejects the whole animation. Messages count frames from 1, so list index 0 is
    // reported as "frame 1".
    for (size_t i = 0; i < list.size(); ++i) {
        error = addFrame(animation, list[i], context + " frame " + std::to_string(i + 1));
        if (!error.empty())
            return nullptr;
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(static_cast<unsigned>(loops));
    animation->setRestoreOriginalFrame(restore);
    return animation;
}

bool loadSpritesheets(const ValueMap& root, const std::string& plist, std::string& error) {
    auto properties = root.find("properties");
    // Both the section and its list are optional. A file without them counts as success and relies
    // on frames that are already cached.
    if (properties == root.end())
        return true;
    const ValueMap& map = properties->second.asValueMap();
    auto sheets = map.find("spritesheets");
    if (sheets == map.end())
        return true;
    for (const Value& sheet : sheets->second.asValueVector()) {
        FileResult<size_t> loaded =
            SpriteFrameCache::getInstance()->loadSpriteFramesWithFile(sheet.asString());
        // The first sheet that fails ends the load; sheets loaded before it are not removed here.
        if (!loaded.ok()) {
            error = "'" + plist + "' spritesheet: " + loaded.error;
            return false;
        }
    }
    return true;
}

} // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!s_instance)
        s_instance = new AnimationCache();
    return s_instance;
}

void AnimationCache::destroyInstance() {
    // Pointers from an earlier getInstance are invalid after this. Clearing s_instance makes the
    // next getInstance build a new, empty cache.
    delete s_instance;
    s_instance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation given for '%s'", name.c_str());
        return;
    }
    m_animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    Animation* animation = m_animations.at(name);
    // A missing name is logged and gives null, so callers have to test the result.
    if (!animation)
        log("AnimationCache: no animation named '%s'", name.c_str());
    return animation;
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

FileResult<size_t> AnimationCache::loadAnimationsWithFile(const std::string& plist) {
    FileResult<size_t> result;
    FileResult<ValueMap> root = FileUtils::getInstance()->readValueMap(plist);
    if (!root.ok()) {
        result.error = "AnimationCache: " + root.error;
        return result;
    }
    std::string error;
    // Has to come before the animations are read, since addFrame looks their frames up in the
    // sprite-frame cache.
    if (!loadSpritesheets(root.value, plist, error)) {
        result.error = "AnimationCache: " + error;
        return result;
    }
    PlistFields top(root.value, "'" + plist + "'");
    const ValueMap& animations = top.dictionary("animations");
    if (!top.ok()) {
        result.error = "AnimationCache: " + top.error();
        return result;
    }
    // Results are collected here first, so a bad entry leaves the animation cache as it was.
    // RefPtr holds a reference to each animation until it is handed over.
    std::vector<std::pair<std::string, RefPtr<Animation>>> read;
    for (const auto& entry : animations) {
        Animation* animation = readAnimation(entry.first, entry.second, plist, error);
        if (!animation) {
            result.error = "AnimationCache: " + error;
            return result;
        }
        read.emplace_back(entry.first, animation);
    }
    for (auto& entry : read)
        addAnimation(entry.second.get(), entry.first);
    // Counts the animations in this file. A file with an empty dictionary succeeds with 0.
    result.value = read.size();
    return result;
}

bool AnimationCache::addAnimationsWithFile(const std::string& plist) {
    FileResult<size_t> result = loadAnimationsWithFile(plist);
    // Only this wrapper logs the message; loadAnimationsWithFile leaves reporting to its caller.
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.ok();
}

} // namespace kite
