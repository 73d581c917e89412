// The kinds of gun pattern (`formation_type` of config/BulletFormationType.json) and the one
// answer to "is this formation a laser". Depends on the loaded config tables.
#pragma once

enum FormationKind : int {
    kKindNone = 0, // An id outside the table.
    kKindLine = 1,
    kKindSector = 2,
    kKindTriangle = 3,
    kKindRandom = 4,
    kKindLaser = 5,
};

// The `formation_type` of formation `formationId` (an unknown kind is returned as it stands,
// for the caller to report); `kKindNone` for an id the table does not have.
int formationKindOf(int formationId);
// Whether formation `formationId` is a beam (`BulletTypeLaser`) rather than a gun of bullets.
bool isLaserFormation(int formationId);
