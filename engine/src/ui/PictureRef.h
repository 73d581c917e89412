// A picture named by a scene or armature file: a texture file, or a sprite frame with
// the atlas that holds it (loaded on demand).
#pragma once

#include "JsonReader.h"

#include "kite/SpriteFrame.h"
#include "kite/ui/Widget.h"

#include <optional>
#include <string>

namespace kite::ui {

struct PictureRef {
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    std::string name;
    std::string atlas; // Frames only; empty when the frame is expected in the cache already.
};

// Reads `{"file": ...}` or `{"frame": ..., "atlas": ...}` from the member `key`.
std::optional<PictureRef> readPicture(json::ObjectReader& owner, const char* key);
// The same for a bare value at `where`.
std::optional<PictureRef> readPictureValue(const rapidjson::Value& value, const std::string& where,
                                           json::ErrorList& errors);

// The picture as a sprite frame (loading its atlas first); nullptr with `error` set.
SpriteFrame* resolvePicture(const PictureRef& picture, std::string& error);
// Shows the picture on a sprite or an image view; false with `error` set.
bool showPictureOn(Node* node, const PictureRef& picture, std::string& error);

} // namespace kite::ui
