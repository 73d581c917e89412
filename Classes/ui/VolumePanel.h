// The volume panel of the menu's settings fold-out: a plate beside the fold-out's buttons
// with a music slider and an effects slider. Dragging applies the volume at once; letting go
// saves it in the profile.
#pragma once

#include "kite/Node.h"

namespace kite::ui {
class Slider;
}

class VolumePanel : public kite::Node {
public:
    // Where the panel's centre stands in the menu, left of the fold-out's column.
    static constexpr float kCentreX = 265;
    static constexpr float kCentreY = 63;

    static VolumePanel* create() { return kite::createAutoreleased<VolumePanel>(); }
    bool init() override;

    // Fades in (the fold-out opens) or hides at once (it closes).
    void show(bool shown);

    kite::ui::Slider* getMusicSlider() const { return m_music; }
    kite::ui::Slider* getEffectsSlider() const { return m_effects; }

private:
    kite::ui::Slider* addRow(const char* caption, float y, int percent, void (*set)(int));

    // Owned by the panel's children.
    kite::ui::Slider* m_music = nullptr;
    kite::ui::Slider* m_effects = nullptr;
};
