// A picture widget: one texture file or sprite frame, scaled to the widget's size when
// one is set. Not touch-enabled by default.
#pragma once

#include "kite/Sprite.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& picture, TextureResType type);

    // False (logged) when the picture cannot be found; the old one stays.
    bool loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getPictureName() const { return m_pictureName; }
    // Shows a sprite frame directly (timelines switch frames this way).
    void setSpriteFrame(SpriteFrame* frame);

    void setFlippedX(bool flipped) { m_renderer->setFlippedX(flipped); }
    void setFlippedY(bool flipped) { m_renderer->setFlippedY(flipped); }
    bool isFlippedX() const { return m_renderer->isFlippedX(); }
    bool isFlippedY() const { return m_renderer->isFlippedY(); }
    void setBlendFunc(const BlendFunc& blend) { m_renderer->setBlendFunc(blend); }
    const BlendFunc& getBlendFunc() const { return m_renderer->getBlendFunc(); }

    Node* getVirtualRenderer() override { return m_renderer.get(); }
    Sprite* getImageRenderer() const { return m_renderer.get(); }

protected:
    Size getContentAdaptSize() const override { return m_pictureSize; }
    void onSizeChanged() override;

private:
    void pictureChanged();

    RefPtr<Sprite> m_renderer;
    std::string m_pictureName;
    Size m_pictureSize;
};

} // namespace kite::ui
