// Picture loading with stand-ins for missing art.
#include "battle/art/BattleArt.h"

#include "data/GameEnums.h"
#include "data/GlobalSizes.h"

#include "kite/Log.h"
#include "kite/TextureCache.h"

namespace {

struct StandIn {
    ArtKind kind;
    kite::Size size; // Zero width: the visible area.
};

// Sizes close to those of the finished art, so that collisions and paths look right.
const StandIn kStandIns[] = {
    {ArtKind::Background, kite::Size(0, 0)},        {ArtKind::Cloud, kite::Size(260, 180)},
    {ArtKind::CloudShadow, kite::Size(240, 160)},   {ArtKind::AirShip, kite::Size(140, 300)},
    {ArtKind::AirShipShadow, kite::Size(120, 280)}, {ArtKind::SmallPlane, kite::Size(64, 64)},
    {ArtKind::MiddlePlane, kite::Size(110, 100)},   {ArtKind::LargePlane, kite::Size(170, 150)},
};

} // namespace

BattleArt& BattleArt::getInstance() {
    static BattleArt instance;
    return instance;
}

// Scans the table for the first row of the kind. Background's row has zero width, so it yields the
// visible area, while Cloud yields 260 x 180.
kite::Size BattleArt::standInSize(ArtKind kind) {
    for (const StandIn& standIn : kStandIns)
        if (standIn.kind == kind)
            return standIn.size.width > 0 ? standIn.size : g_visibleSize;
    // Reached only by a kind without a row in the table, so a new kind added without one is as
    // large as the visible area.
    return g_visibleSize;
}

// Any size other than middle or large counts as small, so an unknown value still gets a usable
// kind.
ArtKind BattleArt::planeArt(int size) {
    switch (size) {
    case kPlaneMiddle:
        return ArtKind::MiddlePlane;
    case kPlaneLarge:
        return ArtKind::LargePlane;
    default:
        return ArtKind::SmallPlane;
    }
}

kite::Sprite* BattleArt::createSprite(const std::string& file, ArtKind kind) {
    kite::FileResult<kite::Texture2D*> texture = kite::TextureCache::getInstance()->loadImage(file);
    if (texture.ok()) {
        if (kite::Sprite* sprite = kite::Sprite::createWithTexture(texture.value))
            return sprite;
    } else if (m_reportedMissing.insert(file).second) {
        // The insert succeeds only the first time a file name is seen, which keeps repeated spawns
        // from flooding the log. The load itself is tried again on each call.
        kite::log("BattleArt: %s; using an empty stand-in", texture.error.c_str());
    }
    kite::Sprite* sprite = kite::Sprite::create();
    sprite->setContentSize(standInSize(kind));
    return sprite;
}
