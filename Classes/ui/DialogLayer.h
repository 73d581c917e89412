// A dialog: a colour layer over the whole screen that swallows every touch, so nothing
// below it can be touched while it shows. Scene-file dialogs pop open from 10 % to full
// size in 0.2 s and close 0.2 s after their button.
#pragma once

#include "kite/Color.h"
#include "kite/LayerColor.h"

class DialogLayer : public kite::LayerColor {
public:
    static constexpr float kPopSeconds = 0.2f;

    // Removes the dialog from its parent (scheduled by `closeSoon`).
    virtual void removeSelf(float dt);

protected:
    // The `create(colour)` of the layers whose set-up is `initWithColor(colour)`.
    template <class T> static T* createWithColor(const kite::Color4B& dim) {
        T* layer = new T();
        if (layer->initWithColor(dim)) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // The colour layer and the swallowing listener. `onTouch` (may be empty) sees every
    // touch that begins while the dialog shows.
    bool initDialog(const kite::Color4B& dim, std::function<void()> onTouch = nullptr);
    // Adds `root` (a scene file's root) and runs the pop-open on it.
    void popOpen(kite::Node* root);
    // Schedules `removeSelf` once, 0.2 s from now; later calls while it is pending do nothing.
    void closeSoon();
    bool isClosing() const { return m_closing; }

private:
    bool m_closing = false;
};
