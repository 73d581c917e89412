// Buttons: three face sprites, one shown at a time, and a title label above them.
#include "kite/ui/Button.h"

#include "UiAssets.h"

namespace kite::ui {

// Draws a button from three sprites, of which showFace() makes at most one visible, and an
// optional title label. Changes of picture, size, zoom and press state lead back to showFace(),
// which positions and scales all three sprites for the face kept in m_face. A face without a
// picture falls back to the normal one, as the m_has flags tell. Pressed and disabled pictures are
// stretched to the button's size, and only the normal picture sets m_normalSize.
Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init())
        return false;
    m_normal = Sprite::create();
    m_pressed = Sprite::create();
    m_disabled = Sprite::create();
    addProtectedChild(m_normal.get());
    addProtectedChild(m_pressed.get());
    addProtectedChild(m_disabled.get());
    setTouchEnabled(true);
    showFace(Face::NORMAL);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init())
        return false;
    // The result is dropped on purpose: a picture that fails to load still leaves a usable button.
    loadTextures(normal, pressed, disabled, type);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    bool ok = loadTextureNormal(normal, type);
    // The load stands before "&& ok", so a failure does not short-circuit the loads after it.
    ok = loadTexturePressed(pressed, type) && ok;
    return loadTextureDisabled(disabled, type) && ok;
}

bool Button::loadFace(Sprite* sprite, const std::string& picture, TextureResType type, bool& loaded,
                      const char* which) {
    // An empty name clears the face and counts as success. When showing a named picture fails,
    // loaded keeps its earlier value.
    if (picture.empty()) {
        sprite->setTexture(nullptr);
        loaded = false;
        return true;
    }
    std::string who = "Button '" + getName() + "' (" + which + ")";
    if (!assets::showPicture(sprite, picture, type, who))
        return false;
    loaded = true;
    return true;
}

bool Button::loadTextureNormal(const std::string& picture, TextureResType type) {
    bool ok = loadFace(m_normal.get(), picture, type, m_hasNormal, "normal");
    m_normalSize = m_hasNormal ? m_normal->getContentSize() : Size::ZERO;
    adaptToContentSize();
    return ok;
}

bool Button::loadTexturePressed(const std::string& picture, TextureResType type) {
    bool ok = loadFace(m_pressed.get(), picture, type, m_hasPressed, "pressed");
    onSizeChanged();
    return ok;
}

bool Button::loadTextureDisabled(const std::string& picture, TextureResType type) {
    bool ok = loadFace(m_disabled.get(), picture, type, m_hasDisabled, "disabled");
    onSizeChanged();
    return ok;
}

void Button::setZoomScale(float zoom) {
    m_zoomScale = zoom;
    onSizeChanged();
}

// The label is made when a title setter is first called, so a button without a title carries none.
// The setters store their value before calling this, so a new label starts with it and the
// setter's own update then serves a label that already existed.
void Button::ensureTitle() {
    if (m_title)
        return;
    m_title = assets::createTextLabel(m_titleText, m_titleFontName, m_titleFontSize);
    m_title->setColor(m_titleColor);
    addProtectedChild(m_title.get());
    onSizeChanged();
}

void Button::setTitleText(const std::string& text) {
    m_titleText = text;
    ensureTitle();
    assets::setTextLabelString(m_title.get(), text);
}

void Button::setTitleFontSize(float size) {
    m_titleFontSize = size;
    ensureTitle();
    assets::setTextLabelFont(m_title.get(), m_titleFontName, size);
}

void Button::setTitleFontName(const std::string& name) {
    m_titleFontName = name;
    ensureTitle();
    assets::setTextLabelFont(m_title.get(), name, m_titleFontSize);
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    ensureTitle();
    m_title->setColor(color);
}

Node* Button::getVirtualRenderer() {
    switch (m_face) {
    case Face::PRESSED:
        return m_hasPressed ? m_pressed.get() : m_normal.get();
    case Face::DISABLED:
        return m_hasDisabled ? m_disabled.get() : m_normal.get();
    case Face::NORMAL:
        break;
    }
    // Returned even without a normal picture; showFace() then keeps the sprite hidden.
    return m_normal.get();
}

// Gives the factors that stretch a picture to the button: a 100x50 picture on a 200x50 button
// gives (2, 1). A picture with no width or height gets 1 on that axis, avoiding a division by
// zero.
Vec2 Button::fitScale(const Size& picture) const {
    const Size& size = getContentSize();
    return {picture.width > 0 ? size.width / picture.width : 1,
            picture.height > 0 ? size.height / picture.height : 1};
}

void Button::onSizeChanged() {
    // The sprites do not exist until init() has made them, so there is nothing to arrange before
    // that.
    if (!m_normal)
        return;
    showFace(m_face);
    if (m_title) {
        const Size& size = getContentSize();
        m_title->setPosition(size.width / 2, size.height / 2);
    }
}

// The face's sprite fills the button; the zoom applies only to the normal picture
// standing in for a missing pressed one.
void Button::showFace(Face face) {
    // Set first, because getVirtualRenderer() picks the sprite from m_face.
    m_face = face;
    if (!m_normal)
        return;
    Sprite* shown = static_cast<Sprite*>(getVirtualRenderer());
    bool zoomed = face == Face::PRESSED && !m_hasPressed;
    const Size& size = getContentSize();
    for (Sprite* sprite : {m_normal.get(), m_pressed.get(), m_disabled.get()}) {
        bool visible = sprite == shown && (sprite != m_normal.get() || m_hasNormal);
        sprite->setVisible(visible);
        sprite->setPosition(size.width / 2, size.height / 2);
        Vec2 scale = fitScale(sprite->getContentSize());
        // With a zoom scale of 0.1, a fit of (2, 1) becomes (2.2, 1.1) while pressed.
        float zoom = (zoomed && sprite == m_normal.get()) ? 1 + m_zoomScale : 1;
        sprite->setScale(scale.x * zoom, scale.y * zoom);
    }
}

void Button::onPressStateChangedToNormal() {
    showFace(Face::NORMAL);
}

void Button::onPressStateChangedToPressed() {
    showFace(Face::PRESSED);
}

void Button::onPressStateChangedToDisabled() {
    showFace(Face::DISABLED);
}

} // namespace kite::ui
