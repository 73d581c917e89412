// The scene-file entry points: building, timelines, and the file check.
#include "kite/SceneReader.h"

#include "kite/TextureCache.h"

#include "SceneBuilder.h"
#include "SceneFileCache.h"

#include "kite/BMFont.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/ParticleSystem.h"
#include "kite/TextureCache.h"
#include "kite/Timeline.h"
#include "kite/ui/Helper.h"

#include <algorithm>
#include <set>

namespace kite {

namespace {

void logErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors)
        kite::log("SceneReader: %s", error.c_str());
}

// Walks a scene and the files nested in it, collecting messages instead of stopping at the first.
// It holds references to the options and the error list, so both must outlive it.
class SceneChecker {
public:
    SceneChecker(const SceneReader::CheckOptions& options, std::vector<std::string>& errors)
        : m_options(options), m_errors(errors) {}

    // Calls itself through checkNode for nested files. It reads without the cache because load
    // would return nothing for a file with errors, and its tree could then not be followed.
    void checkFile(const std::string& file) {
        std::shared_ptr<const ui::SceneData> scene = ui::SceneFileCache::readFile(file, m_errors);
        if (!scene)
            return;
        // m_nesting holds the files now being walked, outermost first. If a nests b and b nests a,
        // the list is [a, b] when a comes up again. This test must precede the m_checked one,
        // since a file in progress is already in that set and would be skipped without a message.
        if (std::find(m_nesting.begin(), m_nesting.end(), scene->fullPath) != m_nesting.end()) {
            m_errors.push_back(file + ": nests itself");
            return;
        }
        // A file nested in many places is reported once.
        if (!m_checked.insert(scene->fullPath).second)
            return;
        // Popped again after the walk, so that a file nested twice side by side is not taken for a
        // cycle.
        m_nesting.push_back(scene->fullPath);
        checkNode(scene->root, *scene);
        if (m_options.assetFiles)
            for (const ui::Track& track : scene->timeline->tracks)
                for (const ui::KeyFrame& key : track.frames)
                    if (track.property == ui::TrackProperty::SPRITE_FRAME)
                        checkPicture(key.picture, *scene,
                                     "timeline: spriteFrame of '" + track.target + "' at frame " +
                                         std::to_string(key.frame));
        m_nesting.pop_back();
    }

private:
    void checkNode(const ui::NodeData& node, const ui::SceneData& scene) {
        std::string where = "node '" + node.path + "'";
        // Existence is tested first so that the message can name the node; readFile knows only the
        // file name.
        if (node.kind == ui::NodeKind::PROJECT_NODE && node.file) {
            if (!FileUtils::getInstance()->isFileExist(*node.file))
                report(scene, where, "nested file '" + *node.file + "' does not exist");
            else
                checkFile(*node.file);
        }
        if (m_options.assetFiles)
            checkAssets(node, scene, where);
        for (const ui::NodeData& child : node.children)
            checkNode(child, scene);
    }

    void checkAssets(const ui::NodeData& node, const ui::SceneData& scene, const std::string& where) {
        // Covers the picture members of all kinds without looking at the kind: members the node
        // does not use are unset and skipped.
        for (const auto* picture : {&node.picture, &node.normal, &node.pressed, &node.disabled, &node.bar,
                                    &node.progressBar, &node.ball, &node.ballPressed})
            if (*picture)
                checkPicture(**picture, scene, where);
        for (const auto* font : {&node.fntFile, &node.fontName, &node.titleFontName})
            if (*font)
                checkExists(**font, "bitmap font", scene, where);
        if (node.kind == ui::NodeKind::PARTICLE && node.file)
            checkExists(*node.file, "particle file", scene, where);
    }

    // A frame's atlas can be checked; a frame without one comes from atlases loaded
    // at start, which only the running game knows.
    void checkPicture(const ui::PictureRef& picture, const ui::SceneData& scene, const std::string& where) {
        if (picture.type == ui::Widget::TextureResType::LOCAL)
            checkExists(picture.name, "picture", scene, where);
        else if (!picture.atlas.empty())
            checkExists(picture.atlas, "atlas", scene, where);
    }

    void checkExists(const std::string& file, const char* what, const ui::SceneData& scene,
                     const std::string& where) {
        if (!FileUtils::getInstance()->isFileExist(file))
            report(scene, where, std::string(what) + " '" + file + "' does not exist");
    }

    // Uses the file name as it was given to readFile, so messages about a nested file start with
    // that file and not with the outer one.
    void report(const ui::SceneData& scene, const std::string& where, const std::string& message) {
        m_errors.push_back(scene.file + ": " + where + ": " + message);
    }

    const SceneReader::CheckOptions& m_options;
    std::vector<std::string>& m_errors;
    std::vector<std::string> m_nesting;
    std::set<std::string> m_checked;
};

} // namespace

// Messages are logged whether or not a node came back.
Node* SceneReader::createNode(const std::string& file) {
    std::vector<std::string> errors;
    ui::SceneBuilder builder(errors);
    Node* root = builder.buildFile(file);
    logErrors(errors);
    return root;
}

Node* SceneReader::createNode(const std::string& file, const Size& rootSize) {
    Node* root = createNode(file);
    if (!root)
        return nullptr;
    // The size has to be set before doLayout, so that the pass works with the requested size and
    // not the one from the file.
    root->setContentSize(rootSize);
    ui::Helper::doLayout(root);
    return root;
}

// Returns nullptr only when the file fails to load or create itself does. A file without a
// timeline still passes an empty one, since parseScene leaves that pointer non-null.
ActionTimeline* SceneReader::createTimeline(const std::string& file) {
    std::vector<std::string> errors;
    std::shared_ptr<const ui::SceneData> scene = ui::SceneFileCache::getInstance().load(file, errors);
    logErrors(errors);
    if (!scene)
        return nullptr;
    return ActionTimeline::create(scene->timeline);
}

// An empty result means that no problem was found. Nothing is logged and the scene cache is left
// alone.
std::vector<std::string> SceneReader::check(const std::string& file, const CheckOptions& options) {
    std::vector<std::string> errors;
    SceneChecker(options, errors).checkFile(file);
    return errors;
}

namespace {

void preloadNode(const ui::NodeData& node) {
    // 'file' means different things for the two kinds: a scene to preload in turn, or a particle
    // file. The result of the nested preload is dropped, so a bad nested file does not stop the
    // rest.
    if (node.file && node.kind == ui::NodeKind::PROJECT_NODE)
        SceneReader::preload(*node.file);
    else if (node.file && node.kind == ui::NodeKind::PARTICLE)
        ParticleSystem::preloadFile(*node.file);
    if (node.fntFile)
        (void)BMFont::load(*node.fntFile);
    // Picture files too, so the frame that first builds the node reads no picture; a missing
    // one is reported when the node is built.
    for (const std::optional<ui::PictureRef>* picture :
         {&node.picture, &node.normal, &node.pressed, &node.disabled, &node.bar, &node.progressBar,
          &node.ball, &node.ballPressed})
        if (*picture && (*picture)->type == ui::Widget::TextureResType::LOCAL)
            (void)TextureCache::getInstance()->loadImage((*picture)->name);
    for (const ui::NodeData& child : node.children)
        preloadNode(child);
}

} // namespace

// The messages are dropped and only false is returned; as failures are not cached, a later
// createNode reads the file again and can report them. True speaks for this file alone, not for
// its nested files or assets.
bool SceneReader::preload(const std::string& file) {
    std::vector<std::string> errors;
    std::shared_ptr<const ui::SceneData> scene = ui::SceneFileCache::getInstance().load(file, errors);
    if (!scene)
        return false;
    preloadNode(scene->root);
    return true;
}

// Drops the parsed scenes only, not images or fonts loaded by preload. A scene still held through
// a shared pointer stays valid.
void SceneReader::purgeCache() {
    ui::SceneFileCache::getInstance().clear();
}

} // namespace kite
