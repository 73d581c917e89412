// The showcase, panel by panel: each function below fills one panel and is the shortest
// working use of its feature. Panel coordinates are design units from the panel's corner.
#include "kite/examples/KitchenSink.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/ClippingNode.h"
#include "kite/Director.h"
#include "kite/Label.h"
#include "kite/LayerColor.h"
#include "kite/Log.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/ProgressTimer.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/SpriteFrameCache.h"
#include "kite/Timeline.h"

#include <iterator>
#include <string>

namespace kite {

namespace {

constexpr const char* kAtlas = "kitchen-sink/sprites.plist";
constexpr const char* kBurst = "kitchen-sink/burst.plist";
constexpr const char* kFlight = "kitchen-sink/flight.csb";
constexpr const char* kCaptionFont = "fonts/kitchen-sink.fnt";
constexpr const char* kTitleFont = "fonts/kitchen-sink-title.fnt";

constexpr Color4B kBackground{18, 22, 44, 255};
constexpr Color4B kPanelColor{34, 42, 78, 255};
constexpr Color3B kCaptionTint{170, 200, 255};
constexpr Color3B kGold{255, 214, 120};
constexpr Color3B kTrackTint{48, 72, 112};

constexpr Size kPanelSize{216, 190};
constexpr float kPanelGap = 16;
constexpr float kHeaderHeight = 110; // Above the first row of panels.
// Where each panel's feature sits, below its caption.
constexpr Vec2 kMiddle{108, 82};
// The sweep crosses the star from this far left of its middle to as far right.
constexpr float kSweepReach = 110;

Sprite* sprite(const char* frameName) {
    return Sprite::createWithSpriteFrameName(frameName);
}

// The same picture twice; the second mirrored left to right.
bool addSprites(Node* panel) {
    Sprite* jet = sprite("ks-jet.png");
    Sprite* flipped = sprite("ks-jet.png");
    if (!jet || !flipped)
        return false;
    jet->setPosition(kMiddle + Vec2(0, 32));
    flipped->setPosition(kMiddle - Vec2(0, 32));
    flipped->setFlippedX(true);
    panel->addChild(jet, 0, "jet");
    panel->addChild(flipped, 0, "jetFlipped");
    return true;
}

// A bright bar sweeps across, seen only where the star's stencil draws; it rests for a
// second before each pass and is in the star's middle half-way through it.
bool addLightSweep(Node* panel) {
    Sprite* star = sprite("ks-star.png");
    Sprite* stencil = sprite("ks-star.png");
    Sprite* bar = sprite("ks-sweep.png");
    if (!star || !stencil || !bar)
        return false;
    star->setPosition(kMiddle);
    panel->addChild(star, 0, "star");

    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f); // The shape, not the soft edge of its picture.
    clip->setPosition(kMiddle);
    bar->setBlendFunc(BlendFunc::ADDITIVE);
    bar->setRotation(20);
    bar->setPosition(-kSweepReach, 0);
    bar->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1),
        MoveBy::create(1, Vec2(2 * kSweepReach, 0)),
        Place::create(Vec2(-kSweepReach, 0)),
    })));
    clip->addChild(bar, 0, "sweepBar");
    panel->addChild(clip);
    return true;
}

// Clockwise from twelve o'clock: a quarter for two seconds, then round to full and back.
bool addRadialProgress(Node* panel) {
    Sprite* track = sprite("ks-dial.png");
    Sprite* disc = sprite("ks-dial.png");
    Label* percent = Label::createWithBMFont(kCaptionFont, "25%");
    if (!track || !disc || !percent)
        return false;
    track->setColor(kTrackTint);
    track->setPosition(kMiddle);
    panel->addChild(track);

    ProgressTimer* dial = ProgressTimer::create(disc);
    dial->setType(ProgressTimer::Type::RADIAL);
    dial->setPercentage(25);
    dial->setPosition(kMiddle);
    dial->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(2),
        ProgressFromTo::create(1.5f, 25, 100),
        DelayTime::create(0.5f),
        ProgressFromTo::create(0.5f, 100, 25),
    })));
    panel->addChild(dial, 0, "dial");

    percent->setPosition(kMiddle);
    panel->addChild(percent, 1);
    // Timers run after actions, so the text shows this frame's percentage.
    panel->schedule(
        [dial, percent](float) {
            percent->setString(std::to_string(static_cast<int>(dial->getPercentage())) + "%");
        },
        0, "percent");
    return true;
}

// The plist throws its sparks for a tenth of a second; start it over every second.
bool addBurst(Node* panel) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create(kBurst);
    if (!burst)
        return false;
    burst->setPosition(kMiddle + Vec2(0, 10));
    burst->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1),
        CallFunc::create([burst] { burst->resetSystem(); }),
    })));
    panel->addChild(burst);
    return true;
}

// A scene file's tree and its timeline, which loops the jet round and fades a cloud.
bool addFlight(Node* panel) {
    Node* flight = SceneReader::createNode(kFlight);
    ActionTimeline* timeline = SceneReader::createTimeline(kFlight);
    if (!flight || !timeline)
        return false;
    flight->setPosition(8, 6);
    flight->runAction(timeline);
    timeline->gotoFrameAndPlay(0);
    panel->addChild(flight);
    return true;
}

// Two fonts; the second wraps, centres its lines and is tinted by the node's colour.
bool addLabels(Node* panel) {
    Label* hello = Label::createWithBMFont(kTitleFont, "Hello, kite!");
    Label* note = Label::createWithBMFont(kCaptionFont, "One quad per glyph, one draw per page.",
                                          TextHAlignment::CENTER, 190);
    if (!hello || !note)
        return false;
    hello->setPosition(kMiddle + Vec2(0, 30));
    note->setPosition(kMiddle - Vec2(0, 30));
    note->setColor(kGold);
    panel->addChild(hello, 0, "hello");
    panel->addChild(note);
    return true;
}

struct Panel {
    const char* name;
    const char* caption;
    bool (*fill)(Node* panel);
};

// Two columns, in reading order.
const Panel kPanels[] = {
    {"sprites", "Atlas sprites, flipX", addSprites},  {"sweep", "ClippingNode", addLightSweep},
    {"progress", "ProgressTimer", addRadialProgress}, {"burst", "Particles", addBurst},
    {"timeline", "Scene file timeline", addFlight},   {"labels", "BMFont labels", addLabels},
};

bool addLabel(Node* parent, const char* font, const std::string& text, const Vec2& position,
              const Color3B& tint) {
    Label* label = Label::createWithBMFont(font, text);
    if (!label)
        return false;
    label->setPosition(position);
    label->setColor(tint);
    parent->addChild(label);
    return true;
}

// A colour layer placed by its corner, with its caption at the top left.
LayerColor* makePanel(const Panel& panel, const Vec2& corner) {
    LayerColor* layer = LayerColor::create(kPanelColor, kPanelSize.width, kPanelSize.height);
    Label* caption = Label::createWithBMFont(kCaptionFont, panel.caption);
    if (!caption)
        return nullptr;
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(12, kPanelSize.height - 18);
    caption->setColor(kCaptionTint);
    layer->addChild(caption);
    layer->setPosition(corner);
    return layer;
}

} // namespace

Scene* KitchenSink::createScene() {
    return createAutoreleased<KitchenSink>();
}

bool KitchenSink::init() {
    if (!Scene::init())
        return false;
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas))
        return false;
    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    float top = origin.y + visible.height;
    float middleX = origin.x + visible.width / 2;

    addChild(LayerColor::create(kBackground));
    bool ok = addLabel(this, kTitleFont, "kite kitchen sink", Vec2(middleX, top - 46), Color3B::WHITE) &&
              addLabel(this, kCaptionFont, "the engine's features on one screen", Vec2(middleX, top - 84),
                       kCaptionTint) &&
              addLabel(this, kCaptionFont, "skyraid --scene kitchen-sink", Vec2(middleX, origin.y + 30),
                       kTrackTint);
    float left = middleX - kPanelSize.width - kPanelGap / 2;
    for (size_t i = 0; ok && i < std::size(kPanels); ++i) {
        Vec2 corner(left + (i % 2) * (kPanelSize.width + kPanelGap),
                    top - kHeaderHeight - (i / 2 + 1) * kPanelSize.height - (i / 2) * kPanelGap);
        LayerColor* panel = makePanel(kPanels[i], corner);
        ok = panel && kPanels[i].fill(panel);
        if (ok)
            addChild(panel, 0, kPanels[i].name);
        else
            kite::log("KitchenSink: the '%s' panel cannot be built (see above)", kPanels[i].name);
    }
    return ok;
}

} // namespace kite
