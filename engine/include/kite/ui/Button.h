// A push button: normal, pressed and disabled pictures and an optional title. While a
// claimed touch is inside it shows its pressed picture, or, without one, its normal
// picture zoomed by the zoom scale. A release inside clicks; outside, it cancels.
#pragma once

#include "kite/Sprite.h"
#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui {

class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that picture out. A picture that cannot be found is logged and
    // left out too, so the button still exists.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    // Each false (logged) when a named picture cannot be found; an empty name removes it.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& picture, TextureResType type = TextureResType::LOCAL);

    // The extra scale of the pressed look without a pressed picture (0.1: 110 %).
    void setZoomScale(float zoom);
    float getZoomScale() const { return m_zoomScale; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_titleText; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return m_titleFontName; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return m_titleColor; }
    // nullptr until a title is set.
    Node* getTitleRenderer() const { return m_title.get(); }

    Sprite* getRendererNormal() const { return m_normal.get(); }
    Sprite* getRendererClicked() const { return m_pressed.get(); }
    Sprite* getRendererDisabled() const { return m_disabled.get(); }
    bool hasPressedPicture() const { return m_hasPressed; }
    bool hasDisabledPicture() const { return m_hasDisabled; }
    // The sprite shown in the current state.
    Node* getVirtualRenderer() override;

protected:
    Size getContentAdaptSize() const override { return m_normalSize; }
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    enum class Face { NORMAL, PRESSED, DISABLED };
    // Loads one of the three pictures into `sprite`; `loaded` tells whether it has one.
    bool loadFace(Sprite* sprite, const std::string& picture, TextureResType type, bool& loaded,
                  const char* which);
    void showFace(Face face);
    void ensureTitle();
    // The scale that fits a picture of `picture` size into the content size.
    Vec2 fitScale(const Size& picture) const;

    RefPtr<Sprite> m_normal, m_pressed, m_disabled;
    RefPtr<Node> m_title;
    bool m_hasNormal = false, m_hasPressed = false, m_hasDisabled = false;
    Size m_normalSize;
    Face m_face = Face::NORMAL;
    float m_zoomScale = 0.1f;
    std::string m_titleText;
    std::string m_titleFontName;
    float m_titleFontSize = 14;
    Color3B m_titleColor;
};

} // namespace kite::ui
