// The parsed form of a scene file: a tree of typed node descriptions (every property
// optional, so that a nested file's root keeps what its outer node does not set) and
// the file's timeline.
#pragma once

#include "PictureRef.h"
#include "TimelineData.h"

#include "kite/Size.h"
#include "kite/ui/LayoutComponent.h"
#include "kite/ui/LoadingBar.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite::ui {

enum class NodeKind {
    NODE,
    SPRITE,
    IMAGE_VIEW,
    BUTTON,
    LOADING_BAR,
    SLIDER,
    TEXT,
    TEXT_BMFONT,
    LAYER_COLOR,
    PROJECT_NODE,
    PARTICLE,
};

const char* kindName(NodeKind kind);

struct NodeData {
    NodeKind kind = NodeKind::NODE;
    std::string path; // Names from the root, "[i]" for unnamed nodes; for messages.

    std::optional<std::string> name;
    std::optional<int> tag, z;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<bool> visible, cascadeOpacity, cascadeColor;
    std::optional<uint8_t> opacity;
    std::optional<Color3B> color;
    std::optional<bool> flipX, flipY, additive;
    std::optional<LayoutComponent> layout;

    // Widgets.
    std::optional<bool> enabled, bright, touchEnabled, swallowTouches;
    // Pictures: Sprite, ImageView and LoadingBar `picture`; Button `normal`, `pressed`,
    // `disabled`; Slider `bar`, `progressBar`, `ball`, `ballPressed`.
    std::optional<PictureRef> picture, normal, pressed, disabled, bar, progressBar, ball, ballPressed;
    std::optional<std::string> text, fontName, fntFile, file;
    std::optional<float> fontSize, percent, zoomScale;
    std::optional<LoadingBar::Direction> direction;
    std::optional<std::string> title, titleFontName;
    std::optional<float> titleFontSize;
    std::optional<Color3B> titleColor;

    std::vector<NodeData> children;
};

struct SceneData {
    std::string file;     // As named by the loader's caller.
    std::string fullPath; // Where it was read.
    NodeData root;
    std::shared_ptr<const TimelineData> timeline; // Never null: empty when the file has none.
};

// Parses a scene file's text. Errors (with the file and node path) go to `errors`;
// the result is meaningful only when no error was added.
SceneData parseScene(const std::string& text, json::ErrorList& errors);

// Every nested scene file named by a ProjectNode of the tree, with the node's path.
void collectNestedFiles(const NodeData& node, std::vector<std::pair<std::string, std::string>>& out);

} // namespace kite::ui
