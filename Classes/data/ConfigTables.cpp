// Storage of the config tables.
#include "data/ConfigTables.h"

// Holds the config records in vectors with static storage, empty until `DataManager`'s readers
// append to them. Records keep the order of appending, which gives them their ids. `DataManager`
// wires some of these vectors into its parts before anything is loaded, so a reload empties and
// refills the same objects.
std::vector<BulletAttributes> g_bulletAttributes;
std::vector<BulletForm_Line> g_bulletForm_Line;
std::vector<BulletFormation> g_bulletFormation;
std::vector<PlaneAttributes> g_planeAttributes;
std::vector<BulletForm_Sector> g_bulletForm_Sector;
std::vector<BulletForm_Triangle> g_bulletForm_Triangle;
std::vector<BulletForm_Random> g_bulletForm_Random;
std::vector<ParticleAttribute> g_particleAttributes;
std::vector<EffectAttribute> g_effectAttributes;
std::vector<PlaneFormation> g_planeFormation;
std::vector<PlaneForm_VMW> g_planeForm_VMW;
std::vector<PlaneForm_Curve> g_planeForm_Curve;
std::vector<PlaneForm_Z> g_planeForm_Z;
std::vector<HeroAttributes> g_heroAttributes;
std::vector<WingAttributes> g_wingAttributes;
std::vector<BossAttributes> g_bossAttributes;
std::vector<GoldAttribute> g_goldAttributes;
std::vector<Tollgate> g_tollgate;
std::vector<QuestAttribute> g_questAttributes;
std::vector<LaserAttribute> g_laserAttributes;
std::vector<SignAttribute> g_signAttributes;
std::vector<Tollgate> g_tollgateInfi;
std::vector<GuideAttribute> g_guideAttributes;

// Without a table's line here, a second load of 10 records would put the new record 1 at element
// 10, while id 1 still found the old one. References and pointers to records are invalid
// afterwards. The parameters and rank names live in `Tables` and stay as they are.
void clearConfigTables() {
    g_bulletAttributes.clear();
    g_bulletForm_Line.clear();
    g_bulletFormation.clear();
    g_planeAttributes.clear();
    g_bulletForm_Sector.clear();
    g_bulletForm_Triangle.clear();
    g_bulletForm_Random.clear();
    g_particleAttributes.clear();
    g_effectAttributes.clear();
    g_planeFormation.clear();
    g_planeForm_VMW.clear();
    g_planeForm_Curve.clear();
    g_planeForm_Z.clear();
    g_heroAttributes.clear();
    g_wingAttributes.clear();
    g_bossAttributes.clear();
    g_goldAttributes.clear();
    g_tollgate.clear();
    g_questAttributes.clear();
    g_laserAttributes.clear();
    g_signAttributes.clear();
    g_tollgateInfi.clear();
    g_guideAttributes.clear();
}
