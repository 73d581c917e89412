// Armatures: a sprite per bone, nested like the bones, in the rest pose of the file.
#include "kite/Armature.h"

#include "ArmatureData.h"

#include "kite/ArmatureDataManager.h"
#include "kite/Log.h"
#include "kite/Sprite.h"

#include <map>

namespace kite {

namespace {

// Builds a node tree from parsed armature data: init() looks the data up by name, makes one sprite
// per bone, hangs it under its parent and then creates the animation player. The data stays in
// m_data because resetPose() returns to it later to put the bones back where init() placed them.
// The armature must be registered before create() is called, or init() fails.
void applyRestPose(Node* node, const ui::BoneData& bone) {
    node->setPosition(bone.position);
    node->setAnchorPoint(bone.anchor);
    node->setRotation(bone.rotation);
    node->setScale(bone.scale.x, bone.scale.y);
    node->setOpacity(bone.opacity);
}

} // namespace

Armature* Armature::create(const std::string& name) {
    return createAutoreleased<Armature>(name);
}

bool Armature::init(const std::string& name) {
    m_data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!m_data) {
        kite::log("Armature: no armature '%s' (register its file with ArmatureDataManager first)",
                  name.c_str());
        return false;
    }
    m_name = name;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    std::map<std::string, Node*> bones;
    for (const ui::BoneData& bone : m_data->bones) {
        Sprite* sprite = Sprite::create();
        std::string error;
        if (bone.picture && !ui::showPictureOn(sprite, *bone.picture, error)) {
            kite::log("Armature: %s: armature '%s': bone '%s': %s", m_data->file.c_str(), name.c_str(),
                      bone.name.c_str(), error.c_str());
            return false;
        }
        sprite->setName(bone.name);
        sprite->setCascadeOpacityEnabled(true);
        sprite->setCascadeColorEnabled(true);
        applyRestPose(sprite, bone);
        // The parent is already in the map, because the parser accepts only parents listed earlier
        // in the same armature.
        Node* parent = bone.parent.empty() ? static_cast<Node*>(this) : bones[bone.parent];
        parent->addChild(sprite, bone.z);
        bones[bone.name] = sprite;
    }
    m_animation = ArmatureAnimation::create(this);
    return true;
}

Node* Armature::getBone(const std::string& name) const {
    return findChildRecursive(name);
}

// Restores position, rotation, scale and opacity, which are the properties the parser lets
// animation tracks change, so play() can start without leftovers from the animation before.
void Armature::resetPose() {
    for (const ui::BoneData& bone : m_data->bones)
        if (Node* node = getBone(bone.name))
            applyRestPose(node, bone);
}

} // namespace kite
