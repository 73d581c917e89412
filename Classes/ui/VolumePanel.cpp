/*
 * Builds a plate with two labelled sliders and links them to the stored volumes. init reads the
 * current percents and has addRow make each row with its own setter. A moving slider writes
 * through that setter and calls applyVolumes; saveVolumes waits until the ball is let go or the
 * touch is cancelled, so a drag does not write the file at every step. The panel starts hidden
 * until show fades it in.
 */
#include "ui/VolumePanel.h"

#include "data/DataManager.h"
#include "ui/VolumeKeys.h"

#include "kite/ActionInterval.h"
#include "kite/Label.h"
#include "kite/Sprite.h"
#include "kite/ui/Slider.h"

namespace {

const char* const kPlate = "menu2/volume_plate.png";
const char* const kFont = "fonts/menuSmall.fnt";
// Rows in the plate's own space: the caption's left edge and scale, the slider's centre (its
// ball stays inside the glass at both ends), each row's height.
constexpr float kCaptionX = 20;
constexpr float kCaptionScale = 0.85f;
constexpr float kSliderX = 168;
constexpr float kMusicRowY = 67;
constexpr float kEffectsRowY = 31;
constexpr float kFadeSeconds = 0.5f;

void setMusic(int percent) {
    DataManager::getInstance()->setMusicVolume(percent);
}

void setEffects(int percent) {
    DataManager::getInstance()->setEffectsVolume(percent);
}

} // namespace

bool VolumePanel::init() {
    if (!Node::init())
        return false;
    kite::Sprite* plate = kite::Sprite::create(kPlate);
    if (!plate)
        return false;
    setContentSize(plate->getContentSize());
    setAnchorPoint(kite::Vec2::ANCHOR_MIDDLE);
    setPosition(kCentreX, kCentreY);
    // With its lower left corner at the panel's origin, the plate fills the content size and the
    // row positions count from that corner.
    plate->setAnchorPoint(kite::Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(plate);
    // Without cascading, the fade in show would change only this node's opacity, and the plate,
    // captions and sliders would appear at once.
    setCascadeOpacityEnabled(true);
    const DataManager* data = DataManager::getInstance();
    setName("VolumePanel");
    m_music = addRow("Music", kMusicRowY, data->getMusicVolume(), &setMusic);
    m_effects = addRow("Effects", kEffectsRowY, data->getEffectsVolume(), &setEffects);
    if (m_music && m_effects) {
        m_music->setName("Slider_music");
        m_effects->setName("Slider_effects");
    }
    setVisible(false);
    return m_music && m_effects;
}

kite::ui::Slider* VolumePanel::addRow(const char* caption, float y, int percent, void (*set)(int)) {
    if (kite::Label* label = kite::Label::createWithBMFont(kFont, caption)) {
        label->setAnchorPoint(kite::Vec2(0, 0.5f));
        label->setPosition(kCaptionX, y);
        label->setScale(kCaptionScale);
        addChild(label);
    }
    kite::ui::Slider* slider = kite::ui::Slider::create("menu2/volume_bar.png", "quest/huadong_ball.png");
    if (!slider)
        return nullptr;
    slider->loadProgressBarTexture("menu2/volume_fill.png");
    slider->loadSlidBallTexturePressed("quest/huadong_ball2.png");
    slider->setPosition(kSliderX, y);
    // Set before the listener is attached, so showing the stored value cannot write it back.
    slider->setPercent(percent);
    slider->addEventListener([set](kite::Ref* sender, kite::ui::Slider::EventType type) {
        using Type = kite::ui::Slider::EventType;
        auto* moved = static_cast<kite::ui::Slider*>(sender);
        if (type == Type::ON_PERCENTAGE_CHANGED) {
            set(moved->getPercent());
            applyVolumes();
        } else if (type == Type::ON_SLIDEBALL_UP || type == Type::ON_SLIDEBALL_CANCEL) {
            saveVolumes();
        }
    });
    addChild(slider);
    return slider;
}

void VolumePanel::show(bool shown) {
    // Ends a fade still running from an earlier opening, so that two never work on the opacity
    // together.
    stopAllActions();
    setVisible(shown);
    if (!shown)
        return;
    // A finished fade leaves the opacity full, so reopening has to start from 0 again for the next
    // one to be seen.
    setOpacity(0);
    runAction(kite::FadeIn::create(kFadeSeconds));
}
