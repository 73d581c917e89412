// The one answer to "is this formation a laser", over every kind and ids outside the table.
#include "bulletType/FormationKind.h"
#include "BulletTestFixture.h"

class FormationKindTest : public BulletTest {};

TEST_F(FormationKindTest, OnlyTheLaserKindIsALaser) {
    struct Case {
        int kind;
        bool laser;
    };
    // Kind 6 follows none of the named kinds: it is reported back unchanged and is still not a
    // laser.
    const Case cases[] = {{kKindLine, false},   {kKindSector, false}, {kKindTriangle, false},
                          {kKindRandom, false}, {kKindLaser, true},   {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int id = addFormation(c.kind, 1);
        EXPECT_EQ(formationKindOf(id), c.kind);
        EXPECT_EQ(isLaserFormation(id), c.laser);
    }
}

TEST_F(FormationKindTest, IdsOutsideTheTableAreNoKind) {
    // Ids count from 1, so 0 lies just before the table and size + 1 just past its end. The size
    // is read at run time because other rows may already be there.
    const int past = static_cast<int>(g_bulletFormation.size()) + 1;
    for (int id : {0, -1, past}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(formationKindOf(id), kKindNone);
        EXPECT_FALSE(isLaserFormation(id));
    }
}
