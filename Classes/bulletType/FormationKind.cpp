// Formation kinds, read from the gun-pattern table.
#include "bulletType/FormationKind.h"

#include "data/ConfigTables.h"

int formationKindOf(int formationId) {
    // Ids count from 1, so id 1 reads row 0. Testing for less than 1 first keeps negatives out of
    // the unsigned cast.
    if (formationId < 1 || static_cast<size_t>(formationId) > g_bulletFormation.size())
        return kKindNone;
    return g_bulletFormation[static_cast<size_t>(formationId - 1)].formation_type;
}

bool isLaserFormation(int formationId) {
    return formationKindOf(formationId) == kKindLaser;
}
