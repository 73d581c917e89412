// Scene trees from parsed files. Kind-specific state (pictures, texts) comes first so
// that a size given in the file wins over the size of the picture.
#include "SceneBuilder.h"

#include "SceneFileCache.h"
#include "UiAssets.h"

#include "kite/Director.h"
#include "kite/LayerColor.h"
#include "kite/Sprite.h"
#include "kite/ui/Button.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/LayoutHost.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextBMFont.h"

#include <algorithm>

namespace kite::ui {

namespace {

// Deeper than any sensible design; stops runaway nesting that a cycle check missed.
constexpr size_t kMaxNesting = 16;

// Nodes from files fade and tint with their parents, as the editor's nodes do.
template <class T> T* createCascading() {
    // The flags are set at creation so that applyCommonProperties, which runs later, can still
    // switch them off when the file says so.
    T* node = createAutoreleased<T>();
    if (node) {
        node->setCascadeOpacityEnabled(true);
        node->setCascadeColorEnabled(true);
    }
    return node;
}

} // namespace

// Marks the file being built as failed but does not stop the build, so one run can report problems
// in several nodes.
void SceneBuilder::fail(const SceneData& scene, const NodeData& data, const std::string& message) {
    m_failed = true;
    m_errors.push_back(scene.file + ": node '" + data.path + "': " + message);
}

// Builds one file and, through createProjectNode, the files nested in it. m_nesting holds the
// files that are open at this moment, and m_failed collects failures for the current file only
// until it is merged back at the end.
Node* SceneBuilder::buildFile(const std::string& file) {
    std::shared_ptr<const SceneData> scene = SceneFileCache::getInstance().load(file, m_errors);
    if (!scene) {
        m_failed = true;
        return nullptr;
    }
    // If A nests B and B nests A, the list holds A and B when A is asked for again, and the search
    // finds it. The size test allows 16 open files and refuses the 17th. Using the same file twice
    // side by side is fine, as each is popped when done.
    if (std::find(m_nesting.begin(), m_nesting.end(), scene->fullPath) != m_nesting.end() ||
        m_nesting.size() >= kMaxNesting) {
        m_failed = true;
        m_errors.push_back(file + ": nests itself (or nests more than " + std::to_string(kMaxNesting) +
                           " files deep)");
        return nullptr;
    }
    m_nesting.push_back(scene->fullPath);
    // The flag is saved and cleared so that this file is judged by its own nodes and nested files
    // alone. Without this, an earlier failure in the outer file would make a good nested file
    // return nullptr and be reported as failed.
    bool failedBefore = m_failed;
    m_failed = false;
    Node* root = buildNode(scene->root, *scene);
    bool failed = m_failed;
    // A nested failure has to reach the outer file too, which then returns nullptr in turn.
    m_failed = failedBefore || failed;
    m_nesting.pop_back();
    // A tree can exist and still be incomplete, because buildNode leaves out children that failed;
    // such a tree is not handed out.
    if (failed || !root)
        return nullptr;
    // When the root of a file is itself a ProjectNode, the nested call marks the node first and
    // this outer call then replaces the mark with its own file.
    if (LayoutHost* host = LayoutHost::of(root))
        host->setSceneFile(file);
    return root;
}

// Creates the node, sets its properties, then builds its children depth first in file order. For a
// ProjectNode the node is the nested file's root, so children listed here join those the root
// already has.
Node* SceneBuilder::buildNode(const NodeData& data, const SceneData& scene) {
    Node* node = createKind(data, scene);
    if (!node)
        return nullptr;
    applyWidgetProperties(node, data);
    applyCommonProperties(node, data);
    // A child that cannot be built is skipped and the loop goes on, so errors in its later
    // siblings are reported in the same run. The z order passed on is the one
    // applyCommonProperties has already set on the child.
    for (const NodeData& childData : data.children)
        if (Node* child = buildNode(childData, scene))
            node->addChild(child, child->getLocalZOrder());
    return node;
}

// Kinds that return straight from the switch take no part in loadPictures; the others break out
// and have their pictures and fonts loaded below.
Node* SceneBuilder::createKind(const NodeData& data, const SceneData& scene) {
    Node* node = nullptr;
    switch (data.kind) {
    case NodeKind::NODE:
        return createCascading<WithLayout<Node>>();
    case NodeKind::SPRITE:
        node = createCascading<WithLayout<Sprite>>();
        break;
    case NodeKind::IMAGE_VIEW:
        node = ImageView::create();
        break;
    case NodeKind::BUTTON:
        node = Button::create();
        break;
    case NodeKind::LOADING_BAR:
        node = LoadingBar::create();
        break;
    case NodeKind::SLIDER:
        node = Slider::create();
        break;
    case NodeKind::TEXT:
        node = Text::create();
        break;
    case NodeKind::TEXT_BMFONT:
        node = TextBMFont::create();
        break;
    case NodeKind::LAYER_COLOR:
        return createLayerColor(data);
    case NodeKind::PROJECT_NODE:
        return createProjectNode(data, scene);
    case NodeKind::PARTICLE:
        return createParticle(data, scene);
    }
    if (!node || !loadPictures(node, data, scene))
        return nullptr;
    return node;
}

Node* SceneBuilder::createLayerColor(const NodeData& data) {
    // The plain `new` is matched by the autorelease further down, so the caller gets an
    // autoreleased node as with the other kinds.
    auto* layer = new WithLayout<LayerColor>();
    // The visible size is only the default; applyCommonProperties replaces it when the file gives
    // a size.
    Size visible = Director::getInstance()->getVisibleSize();
    // Without a colour or opacity in the file the layer is opaque white.
    Color4B color(data.color.value_or(Color3B::WHITE), data.opacity.value_or(255));
    layer->initWithColor(color, visible.width, visible.height);
    layer->setCascadeOpacityEnabled(true);
    layer->setCascadeColorEnabled(true);
    layer->autorelease();
    return layer;
}

// The nested file's root stands in for the ProjectNode; the properties set here
// override the root's own.
Node* SceneBuilder::createProjectNode(const NodeData& data, const SceneData& scene) {
    // The nested build normally explains itself in m_errors; the general reason is added only when
    // the count did not grow.
    size_t before = m_errors.size();
    // `data.file` must hold a value here, and likewise in createParticle; neither checks it.
    Node* root = buildFile(*data.file);
    if (!root) {
        std::string reason = m_errors.size() > before ? "" : ": it cannot be built";
        fail(scene, data, "nested file '" + *data.file + "' failed" + reason);
    }
    return root;
}

Node* SceneBuilder::createParticle(const NodeData& data, const SceneData& scene) {
    std::string error;
    Node* particle = assets::createParticle(*data.file, error);
    if (!particle) {
        fail(scene, data, "'file': " + error);
        return nullptr;
    }
    // An explicit false sets the default blending, while an absent value leaves the particle's
    // blending as it was created.
    if (data.additive)
        assets::setParticleBlendFunc(particle, *data.additive ? BlendFunc::ADDITIVE : BlendFunc());
    return particle;
}

// Checks a picture before any widget uses it, which gives an error that names the JSON key. An
// absent picture counts as success.
bool SceneBuilder::loadPicture(const std::optional<PictureRef>& picture, const char* key,
                               const NodeData& data, const SceneData& scene) {
    if (!picture)
        return true;
    std::string error;
    // The frame itself is dropped. What matters is that its atlas is now loaded, because the
    // widget loaders below are given only the name and type and know nothing of the atlas.
    if (resolvePicture(*picture, error))
        return true;
    fail(scene, data, std::string("'") + key + "': " + error);
    return false;
}

bool SceneBuilder::loadFont(const std::optional<std::string>& font, const char* key, const NodeData& data,
                            const SceneData& scene) {
    std::string error;
    // An absent font passes, as an absent picture does.
    if (!font || assets::checkBitmapFont(*font, error))
        return true;
    fail(scene, data, std::string("'") + key + "': " + error);
    return false;
}

bool SceneBuilder::loadPictures(Node* node, const NodeData& data, const SceneData& scene) {
    // The chain stops at the first failure, fonts included, so a node reports at most one bad
    // picture or font per run.
    bool ok = loadPicture(data.picture, "picture", data, scene) &&
              loadPicture(data.normal, "normal", data, scene) &&
              loadPicture(data.pressed, "pressed", data, scene) &&
              loadPicture(data.disabled, "disabled", data, scene) &&
              loadPicture(data.bar, "bar", data, scene) &&
              loadPicture(data.progressBar, "progressBar", data, scene) &&
              loadPicture(data.ball, "ball", data, scene) &&
              loadPicture(data.ballPressed, "ballPressed", data, scene);
    ok = ok && loadFont(data.fontName, "fontName", data, scene) &&
         loadFont(data.titleFontName, "titleFontName", data, scene) &&
         loadFont(data.fntFile, "fntFile", data, scene);
    if (!ok)
        return false;
    // An absent button picture is passed on as an empty name with the LOCAL type.
    auto name = [](const std::optional<PictureRef>& p) { return p ? p->name : std::string(); };
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    // The static casts below rely on createKind having made the node from this same `data.kind`; a
    // kind added there needs a matching case here if it has pictures or fonts.
    switch (data.kind) {
    case NodeKind::SPRITE: {
        std::string error;
        if (data.picture && !showPictureOn(node, *data.picture, error)) {
            fail(scene, data, "'picture': " + error);
            return false;
        }
        return true;
    }
    case NodeKind::IMAGE_VIEW:
        if (data.picture)
            static_cast<ImageView*>(node)->loadTexture(data.picture->name, data.picture->type);
        return true;
    case NodeKind::BUTTON: {
        auto* button = static_cast<Button*>(node);
        // Each picture keeps its own source: a pressed frame may go with a normal file.
        button->loadTextureNormal(name(data.normal), data.normal ? data.normal->type : type);
        button->loadTexturePressed(name(data.pressed), data.pressed ? data.pressed->type : type);
        button->loadTextureDisabled(name(data.disabled), data.disabled ? data.disabled->type : type);
        return true;
    }
    case NodeKind::LOADING_BAR:
        // The picture is not optional for this kind: it is dereferenced without a check, as are
        // `bar` and `ball` of a slider, `fontName` of a text and `fntFile` of a bitmap font text.
        static_cast<LoadingBar*>(node)->loadTexture(data.picture->name, data.picture->type);
        return true;
    case NodeKind::SLIDER: {
        auto* slider = static_cast<Slider*>(node);
        slider->loadBarTexture(data.bar->name, data.bar->type);
        slider->loadSlidBallTextureNormal(data.ball->name, data.ball->type);
        // Unlike the bar and the ball, these two pictures may be left out.
        if (data.progressBar)
            slider->loadProgressBarTexture(data.progressBar->name, data.progressBar->type);
        if (data.ballPressed)
            slider->loadSlidBallTexturePressed(data.ballPressed->name, data.ballPressed->type);
        return true;
    }
    case NodeKind::TEXT: {
        auto* text = static_cast<Text*>(node);
        if (data.fontSize)
            text->setFontSize(*data.fontSize);
        text->setFontName(*data.fontName);
        text->setString(data.text.value_or(""));
        return true;
    }
    case NodeKind::TEXT_BMFONT: {
        auto* text = static_cast<TextBMFont*>(node);
        text->setString(data.text.value_or(""));
        text->setFntFile(*data.fntFile);
        return true;
    }
    default:
        return true;
    }
}

// Goes by the node's actual class, not by `data.kind`, so a ProjectNode whose nested root is a
// Button can change that button's title. Values absent from the file leave the node as it is.
void SceneBuilder::applyWidgetProperties(Node* node, const NodeData& data) {
    if (auto* button = dynamic_cast<Button*>(node)) {
        if (data.titleFontName)
            button->setTitleFontName(*data.titleFontName);
        if (data.titleFontSize)
            button->setTitleFontSize(*data.titleFontSize);
        if (data.titleColor)
            button->setTitleColor(*data.titleColor);
        if (data.title)
            button->setTitleText(*data.title);
        if (data.zoomScale)
            button->setZoomScale(*data.zoomScale);
    }
    if (auto* bar = dynamic_cast<LoadingBar*>(node)) {
        if (data.direction)
            bar->setDirection(*data.direction);
        if (data.percent)
            bar->setPercent(*data.percent);
    }
    // The slider takes whole percents, so 37.9 becomes 37; a LoadingBar keeps the fraction.
    if (auto* slider = dynamic_cast<Slider*>(node); slider && data.percent)
        slider->setPercent(static_cast<int>(*data.percent));
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget)
        return;
    if (data.touchEnabled)
        widget->setTouchEnabled(*data.touchEnabled);
    if (data.swallowTouches)
        widget->setSwallowTouches(*data.swallowTouches);
    if (data.enabled)
        widget->setEnabled(*data.enabled);
    // Set after `enabled`, so the file's own `bright` value is the last one written.
    if (data.bright)
        widget->setBright(*data.bright);
}

// Sets only what the file gives, so a nested root keeps its own value for everything its
// ProjectNode does not mention.
void SceneBuilder::applyCommonProperties(Node* node, const NodeData& data) {
    if (data.name)
        node->setName(*data.name);
    if (data.tag)
        node->setTag(*data.tag);
    if (data.anchor)
        node->setAnchorPoint(*data.anchor);
    if (data.size)
        node->setContentSize(*data.size);
    if (data.position)
        node->setPosition(*data.position);
    if (data.scale)
        node->setScale(data.scale->x, data.scale->y);
    if (data.rotation)
        node->setRotation(*data.rotation);
    // The order is stored on the node first; buildNode reads it back when it adds the node to its
    // parent.
    if (data.z)
        node->setLocalZOrder(*data.z);
    if (data.visible)
        node->setVisible(*data.visible);
    // These override the cascading switched on at creation, and only when the file mentions them.
    if (data.cascadeOpacity)
        node->setCascadeOpacityEnabled(*data.cascadeOpacity);
    if (data.cascadeColor)
        node->setCascadeColorEnabled(*data.cascadeColor);
    if (data.color)
        node->setColor(*data.color);
    if (data.opacity)
        node->setOpacity(*data.opacity);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (data.flipX)
            sprite->setFlippedX(*data.flipX);
        if (data.flipY)
            sprite->setFlippedY(*data.flipY);
        // Three cases: true adds, false restores the default blending, and absent changes nothing.
        // The image view below follows the same rule.
        if (data.additive)
            sprite->setBlendFunc(*data.additive ? BlendFunc::ADDITIVE : BlendFunc());
    }
    if (auto* image = dynamic_cast<ImageView*>(node)) {
        if (data.flipX)
            image->setFlippedX(*data.flipX);
        if (data.flipY)
            image->setFlippedY(*data.flipY);
        if (data.additive)
            image->setBlendFunc(*data.additive ? BlendFunc::ADDITIVE : BlendFunc());
    }
    // The rules are handed over last, when the node already has its anchor, size, position and
    // scale, the values that LayoutComponent::apply starts from.
    if (LayoutHost* host = LayoutHost::of(node); host && data.layout)
        host->setLayoutComponent(*data.layout);
}

} // namespace kite::ui
