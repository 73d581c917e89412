// A progress bar: shows the part of its picture given by the percent (0 to 100). With
// direction LEFT the bar grows from the left edge (the left part of the picture
// shows); with RIGHT it grows from the right edge. The part is cut by the renderer
// sprite's texture rectangle, so the picture is never squeezed.
#pragma once

#include "kite/Sprite.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, float percent = 0);
    static LoadingBar* create(const std::string& picture, TextureResType type, float percent = 0);
    bool init() override;
    bool init(const std::string& picture, TextureResType type, float percent);

    // False (logged) when the picture cannot be found; the old one stays.
    bool loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    // Clamped to [0, 100].
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }

    Node* getVirtualRenderer() override { return m_bar.get(); }
    Sprite* getBarRenderer() const { return m_bar.get(); }

protected:
    Size getContentAdaptSize() const override { return m_pictureSize; }
    void onSizeChanged() override;

private:
    void updateBar();

    RefPtr<Sprite> m_bar;
    RefPtr<SpriteFrame> m_picture; // The whole picture; the bar shows a part of it.
    Size m_pictureSize;
    float m_percent = 100;
    Direction m_direction = Direction::LEFT;
};

} // namespace kite::ui
