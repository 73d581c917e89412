// The widgets' and loaders' window onto the asset caches: pictures (texture files and
// sprite frames), atlases, labels and particle systems. Keeps the UI code to one
// place of contact with the asset area.
#pragma once

#include "kite/Sprite.h"
#include "kite/SpriteFrame.h"
#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui::assets {

// A picture as a sprite frame: all of a texture file (LOCAL) or a frame of the
// sprite-frame cache (PLIST). nullptr, with `error` set, when it cannot be found.
SpriteFrame* findPicture(const std::string& name, Widget::TextureResType type, std::string& error);
// Shows the picture on `sprite` (texture, rectangle, size). False, logged with `who`
// (the widget asking), when it cannot be found; the sprite is left as it was.
bool showPicture(Sprite* sprite, const std::string& name, Widget::TextureResType type,
                 const std::string& who);
// Adds the frames of a plist atlas to the sprite-frame cache.
bool addAtlas(const std::string& plist, std::string& error);

// A plain text label, never nullptr. Only bitmap fonts are drawn: a `fontName` ending
// in ".fnt" is loaded and scaled so that its line height is `fontSize`; any other name
// is logged, and the label (like one with no font name yet) keeps its text without
// drawing it.
Node* createTextLabel(const std::string& text, const std::string& fontName, float fontSize);
void setTextLabelString(Node* label, const std::string& text);
void setTextLabelFont(Node* label, const std::string& fontName, float fontSize);
// Whether the bitmap font loads; `error` says why not.
bool checkBitmapFont(const std::string& fntFile, std::string& error);
// A bitmap-font label, or nullptr with `error` set when the font cannot be loaded.
Node* createBMFontLabel(const std::string& fntFile, const std::string& text, std::string& error);
void setBMFontLabelString(Node* label, const std::string& text);

// A particle system (a `ParticleSystemQuad` with a layout host) from a Particle
// Designer plist, or nullptr with `error` set.
Node* createParticle(const std::string& plist, std::string& error);
void setParticleBlendFunc(Node* particle, const BlendFunc& blend);

} // namespace kite::ui::assets
