// A slider: a bar picture, an optional progress picture over its left part, and a ball
// at the percent. A touch that begins on the bar or the ball moves the ball to the
// finger and keeps following it; every change of the percent by touch is reported.
#pragma once

#include "kite/Sprite.h"
#include "kite/ui/Widget.h"

#include <functional>

namespace kite::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& bar, const std::string& ball, TextureResType type);

    // Each false (logged) when the picture cannot be found.
    bool loadBarTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool loadProgressBarTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool loadSlidBallTextureNormal(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool loadSlidBallTexturePressed(const std::string& picture, TextureResType type = TextureResType::LOCAL);

    // Clamped to [0, max percent]. Setting it from code reports nothing.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // 100 by default; at least 1.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return m_maxPercent; }

    void addEventListener(SliderCallback callback) { m_sliderCallback = std::move(callback); }

    // The bar's box or the ball's.
    bool hitTest(const Vec2& worldPoint) const override;

    Node* getVirtualRenderer() override { return m_bar.get(); }
    Sprite* getBarRenderer() const { return m_bar.get(); }
    Sprite* getProgressBarRenderer() const { return m_progress.get(); }
    Sprite* getBallRenderer() const { return m_ball.get(); }

protected:
    Size getContentAdaptSize() const override { return m_barSize; }
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    // Moves the ball to the touch; reports when the percent changed.
    void followTouch(Touch* touch);
    void emitSliderEvent(EventType type);
    void layoutParts();
    // The ball's box in the slider's own space.
    Rect ballBox() const;

    RefPtr<Sprite> m_bar, m_progress, m_ball;
    RefPtr<SpriteFrame> m_progressPicture, m_ballNormal, m_ballPressed;
    Size m_barSize;
    int m_percent = 0;
    int m_maxPercent = 100;
    SliderCallback m_sliderCallback;
};

} // namespace kite::ui
