// Pictures of the battlefield that tolerate missing art: a file that cannot be loaded
// gives an empty sprite of a stand-in size, so the battle logic runs without pictures.
// Depends on the engine's texture cache.
#pragma once

#include "kite/Size.h"
#include "kite/Sprite.h"

#include <set>
#include <string>

// What a picture shows; picks the stand-in size of a missing file.
enum class ArtKind {
    Background, // The visible area.
    Cloud,
    CloudShadow,
    AirShip,
    AirShipShadow,
    SmallPlane,
    MiddlePlane,
    LargePlane,
};

class BattleArt {
public:
    static BattleArt& getInstance();

    // The picture of `file`, or an empty sprite of the stand-in size of `kind` when the
    // file is missing (logged once per file). Autoreleased; never nullptr.
    kite::Sprite* createSprite(const std::string& file, ArtKind kind);
    static kite::Size standInSize(ArtKind kind);
    // The stand-in kind of an enemy plane of `PlaneSize` `size`.
    static ArtKind planeArt(int size);

private:
    BattleArt() = default;
    std::set<std::string> m_reportedMissing;
};
