// Asset access for the UI: pictures through the texture and sprite-frame caches,
// bitmap-font labels and particle systems.
#include "UiAssets.h"

#include "kite/BMFont.h"
#include "kite/FileUtils.h"
#include "kite/Label.h"
#include "kite/Log.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/SpriteFrameCache.h"
#include "kite/TextureCache.h"
#include "kite/ui/LayoutHost.h"

namespace kite::ui::assets {

SpriteFrame* findPicture(const std::string& name, Widget::TextureResType type, std::string& error) {
    if (name.empty()) {
        error = "empty picture name";
        return nullptr;
    }
    // Looks only in the cache and loads nothing, so the atlas has to be added beforehand, for
    // instance with addAtlas.
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
        if (!frame)
            error = "no sprite frame '" + name + "' in the sprite-frame cache (is its atlas loaded?)";
        return frame;
    }
    FileResult<Texture2D*> texture = TextureCache::getInstance()->loadImage(name);
    if (!texture.ok()) {
        error = texture.error;
        return nullptr;
    }
    Size size = texture.value->getContentSize();
    // Wraps the whole texture in a frame, its rectangle starting at zero, so callers handle both
    // kinds of picture alike.
    return SpriteFrame::create(texture.value, Rect(Vec2::ZERO, size));
}

bool showPicture(Sprite* sprite, const std::string& name, Widget::TextureResType type,
                 const std::string& who) {
    std::string error;
    SpriteFrame* frame = findPicture(name, type, error);
    if (!frame) {
        kite::log("%s: cannot show picture '%s': %s", who.c_str(), name.c_str(), error.c_str());
        return false;
    }
    // Reached only with a frame in hand, which is how a failed lookup leaves the sprite's old
    // picture in place.
    applySpriteFrame(sprite, frame);
    return true;
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
bool addAtlas(const std::string& plist, std::string& error) {
    FileResult<size_t> added = SpriteFrameCache::getInstance()->loadSpriteFramesWithFile(plist);
    if (!added.ok())
        error = added.error;
    return added.ok();
}

namespace {

// The name must be longer than the suffix, so ".fnt" alone is refused. Case matters as well:
// "title.FNT" does not count.
bool isBitmapFont(const std::string& fontName) {
    const std::string suffix = ".fnt";
    return fontName.size() > suffix.size() &&
           fontName.compare(fontName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A bitmap font drawn at `fontSize`: its line height is scaled to the size.
void fitFontSize(Label* label, float fontSize) {
    float lineHeight = label->getLineHeight();
    // A font with line height 32 at size 24 gets scale 0.75. A line height or size of zero or less
    // gives scale 1, which also avoids dividing by zero. The scale sits on the label, so
    // Widget::getDrawnSize has to multiply by it.
    label->setScale(lineHeight > 0 && fontSize > 0 ? fontSize / lineHeight : 1);
}

} // namespace

Node* createTextLabel(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new Label();
    // Autoreleased, so the caller must hold a reference to keep it, as Text does with m_label.
    label->autorelease();
    label->setAlignment(TextHAlignment::CENTER);
    // Set before the font, because setTextLabelFont quotes the label's text when it logs a font it
    // cannot draw.
    label->setString(text);
    setTextLabelFont(label, fontName, fontSize);
    return label;
}

void setTextLabelString(Node* label, const std::string& text) {
    // The cast is unchecked: pass only a label made by createTextLabel.
    static_cast<Label*>(label)->setString(text);
}

void setTextLabelFont(Node* node, const std::string& fontName, float fontSize) {
    auto* label = static_cast<Label*>(node);
    if (fontName.empty())
        return; // No font yet: nothing to draw with.
    if (!isBitmapFont(fontName)) {
        kite::log("Text: font '%s' is not a bitmap font (.fnt); \"%s\" is not drawn", fontName.c_str(),
                  label->getString().c_str());
        // Leaves the label's present font and scale untouched.
        return;
    }
    // The file is set again only when the name differs, so a mere change of size just rescales the
    // label.
    if (fontName != label->getBMFontFilePath())
        label->setBMFontFilePath(fontName);
    fitFontSize(label, fontSize);
}

bool checkBitmapFont(const std::string& fntFile, std::string& error) {
    FileResult<BMFont*> font = BMFont::load(fntFile);
    if (!font.ok())
        error = font.error;
    return font.ok();
}

Node* createBMFontLabel(const std::string& fntFile, const std::string& text, std::string& error) {
    // Loading the font first yields the reason for a failure before any label is made.
    if (!checkBitmapFont(fntFile, error))
        return nullptr;
    return Label::createWithBMFont(fntFile, text, TextHAlignment::CENTER);
}

void setBMFontLabelString(Node* label, const std::string& text) {
    static_cast<Label*>(label)->setString(text);
}

// Works in three stages, configuration, texture and system, and the first that fails sets `error`
// and ends the call.
Node* createParticle(const std::string& plist, std::string& error) {
    FileResult<ParticleConfig> config = ParticleSystem::loadConfig(plist);
    if (!config.ok()) {
        error = config.error;
        return nullptr;
    }
    FileResult<Texture2D*> texture = ParticleSystem::loadTexture(config.value, plist);
    if (!texture.ok()) {
        error = texture.error;
        return nullptr;
    }
    auto* system = new WithLayout<ParticleSystemQuad>();
    if (!system->initWithConfig(config.value, texture.value)) {
        // Not yet autoreleased, the system belongs to this function alone and can be deleted
        // directly. Once autorelease() is called, the pool gives up that reference instead.
        delete system;
        error = "'" + plist + "' describes no particles";
        return nullptr;
    }
    system->autorelease();
    return system;
}

void setParticleBlendFunc(Node* particle, const BlendFunc& blend) {
    static_cast<ParticleSystem*>(particle)->setBlendFunc(blend);
}

} // namespace kite::ui::assets
