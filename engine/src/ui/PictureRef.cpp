// Pictures of scene and armature files: reading their two forms and showing them.
#include "PictureRef.h"

#include "UiAssets.h"

#include "kite/Sprite.h"
#include "kite/ui/ImageView.h"

namespace kite::ui {

// Reads the two JSON forms of a picture into a PictureRef, then finds its frame and shows it on a
// node. The reading half checks only the shape of the value and reports to the ErrorList, so a bad
// name or atlas comes to light only in resolvePicture. The resolving half reports through its
// `error` string and leaves it to the caller to add the place.
std::optional<PictureRef> readPictureValue(const rapidjson::Value& value, const std::string& where,
                                           json::ErrorList& errors) {
    json::ObjectReader reader(value, where, errors);
    if (!reader.isObject())
        return std::nullopt;
    // The list may already hold errors from elsewhere in the file, so only growth from here on
    // counts against this picture.
    size_t before = errors.size();
    std::optional<std::string> file = reader.string("file");
    std::optional<std::string> frame = reader.string("frame");
    std::optional<std::string> atlas = reader.string("atlas");
    reader.finish();
    if (errors.size() != before)
        return std::nullopt;
    // Equal means both are given or neither is; past this check exactly one of them has a value.
    if (file.has_value() == frame.has_value()) {
        reader.error(file ? "has both 'file' and 'frame'; give one" : "needs 'file' (a texture) or 'frame'");
        return std::nullopt;
    }
    if (file && atlas) {
        reader.error("'atlas' goes with 'frame', not with 'file'");
        return std::nullopt;
    }
    const std::string& name = file ? *file : *frame;
    if (name.empty()) {
        reader.error("the picture name is empty");
        return std::nullopt;
    }
    PictureRef picture;
    picture.type = file ? Widget::TextureResType::LOCAL : Widget::TextureResType::PLIST;
    picture.name = name;
    picture.atlas = atlas.value_or("");
    return picture;
}

// An absent member and a malformed one both give nullopt; only the malformed one adds to the
// owner's errors.
std::optional<PictureRef> readPicture(json::ObjectReader& owner, const char* key) {
    const rapidjson::Value* value = owner.take(key);
    if (!value)
        return std::nullopt;
    return readPictureValue(*value, owner.where() + ": '" + key + "'", owner.errors());
}

SpriteFrame* resolvePicture(const PictureRef& picture, std::string& error) {
    // The atlas goes first so that its frames can be found by the lookup below; if it fails, its
    // message is the one returned.
    if (!picture.atlas.empty() && !assets::addAtlas(picture.atlas, error))
        return nullptr;
    return assets::findPicture(picture.name, picture.type, error);
}

bool showPictureOn(Node* node, const PictureRef& picture, std::string& error) {
    // The picture is resolved before the node's class is looked at, so an unsuitable node still
    // causes the atlas to be loaded.
    SpriteFrame* frame = resolvePicture(picture, error);
    if (!frame)
        return false;
    if (auto* image = dynamic_cast<ImageView*>(node)) {
        image->setSpriteFrame(frame);
        return true;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        applySpriteFrame(sprite, frame);
        return true;
    }
    error = "node '" + node->getName() + "' shows no picture (not a Sprite or an ImageView)";
    return false;
}

} // namespace kite::ui
