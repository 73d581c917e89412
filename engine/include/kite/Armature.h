// A keyed-sprite figure: one sprite per bone (nested as the bones are), posed by its
// animations. Create it by name after registering its file with the
// ArmatureDataManager; play with `getAnimation()->play(name)`.
#pragma once

#include "kite/ArmatureAnimation.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"

#include <memory>
#include <string>

namespace kite {

namespace ui {
struct ArmatureData;
}

class Armature : public Node {
public:
    // nullptr (logged) when no registered file has the armature or a bone's picture
    // cannot be found.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);

    ArmatureAnimation* getAnimation() const { return m_animation.get(); }
    const std::string& getArmatureName() const { return m_name; }
    // The bone's sprite, or nullptr.
    Node* getBone(const std::string& name) const;
    // Every bone back to the pose of the file.
    void resetPose();
    const std::shared_ptr<const ui::ArmatureData>& getArmatureData() const { return m_data; }

private:
    std::string m_name;
    std::shared_ptr<const ui::ArmatureData> m_data;
    RefPtr<ArmatureAnimation> m_animation;
};

} // namespace kite
