// What every node built from a scene file carries besides its own state: its layout
// rules and, for the root of a scene file, that file's name. Widgets have it by
// inheritance; other kinds through `WithLayout<Base>`.
#pragma once

#include "kite/ui/LayoutComponent.h"

#include <string>

namespace kite {
class Node;
}

namespace kite::ui {

class LayoutHost {
public:
    virtual ~LayoutHost() = default;

    LayoutComponent& getLayoutComponent() { return m_layout; }
    const LayoutComponent& getLayoutComponent() const { return m_layout; }
    void setLayoutComponent(const LayoutComponent& layout) { m_layout = layout; }

    // The scene file this node is the root of (a loaded file or a nested one), or
    // empty. A timeline does not reach into nested files.
    const std::string& getSceneFile() const { return m_sceneFile; }
    void setSceneFile(const std::string& file) { m_sceneFile = file; }

    // The host part of `node`, or nullptr for nodes made outside scene files.
    static LayoutHost* of(Node* node);
    static const LayoutHost* of(const Node* node);

private:
    LayoutComponent m_layout;
    std::string m_sceneFile;
};

// A node kind with a layout host: `WithLayout<Sprite>` is a Sprite in every respect.
template <class Base> class WithLayout : public Base, public LayoutHost {};

} // namespace kite::ui
