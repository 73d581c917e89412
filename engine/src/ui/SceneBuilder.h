// Builds node trees from parsed scene files: one class per kind from the table in the
// parser, nested files built in place of their ProjectNode.
#pragma once

#include "SceneData.h"

#include <string>
#include <vector>

namespace kite {
class Node;
}

namespace kite::ui {

class SceneBuilder {
public:
    // Problems go to `errors`, each naming the file and the node.
    explicit SceneBuilder(std::vector<std::string>& errors) : m_errors(errors) {}

    // The root of `file` (autoreleased), marked with its file; nullptr when anything
    // in it, or in a file it nests, failed.
    Node* buildFile(const std::string& file);

private:
    Node* buildNode(const NodeData& data, const SceneData& scene);
    Node* createKind(const NodeData& data, const SceneData& scene);
    Node* createProjectNode(const NodeData& data, const SceneData& scene);
    Node* createParticle(const NodeData& data, const SceneData& scene);
    Node* createLayerColor(const NodeData& data);
    // The pictures and fonts of the widget kinds and of sprites; false after reporting.
    bool loadPictures(Node* node, const NodeData& data, const SceneData& scene);
    bool loadPicture(const std::optional<PictureRef>& picture, const char* key, const NodeData& data,
                     const SceneData& scene);
    bool loadFont(const std::optional<std::string>& font, const char* key, const NodeData& data,
                  const SceneData& scene);
    void applyWidgetProperties(Node* node, const NodeData& data);
    void applyCommonProperties(Node* node, const NodeData& data);
    void fail(const SceneData& scene, const NodeData& data, const std::string& message);

    std::vector<std::string>& m_errors;
    std::vector<std::string> m_nesting; // Full paths of the files being built, outermost first.
    bool m_failed = false;
};

} // namespace kite::ui
