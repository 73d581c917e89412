// The process-wide config tables, filled once at launch by `DataManager::loadConfigFiles`.
// A record's id is its 1-based position: record `id` is element `id - 1`.
#pragma once

#include "data/BulletRecords.h"
#include "data/EffectRecords.h"
#include "data/LevelRecords.h"
#include "data/PlaneRecords.h"

#include <vector>

extern std::vector<BulletAttributes> g_bulletAttributes;
extern std::vector<BulletForm_Line> g_bulletForm_Line;
extern std::vector<BulletFormation> g_bulletFormation;
extern std::vector<PlaneAttributes> g_planeAttributes;
extern std::vector<BulletForm_Sector> g_bulletForm_Sector;
extern std::vector<BulletForm_Triangle> g_bulletForm_Triangle;
extern std::vector<BulletForm_Random> g_bulletForm_Random;
extern std::vector<ParticleAttribute> g_particleAttributes;
extern std::vector<EffectAttribute> g_effectAttributes;
extern std::vector<PlaneFormation> g_planeFormation;
extern std::vector<PlaneForm_VMW> g_planeForm_VMW;
extern std::vector<PlaneForm_Curve> g_planeForm_Curve;
extern std::vector<PlaneForm_Z> g_planeForm_Z;
extern std::vector<HeroAttributes> g_heroAttributes;
extern std::vector<WingAttributes> g_wingAttributes;
extern std::vector<BossAttributes> g_bossAttributes;
extern std::vector<GoldAttribute> g_goldAttributes;
extern std::vector<Tollgate> g_tollgate;
extern std::vector<QuestAttribute> g_questAttributes;
extern std::vector<LaserAttribute> g_laserAttributes;
extern std::vector<SignAttribute> g_signAttributes;
extern std::vector<Tollgate> g_tollgateInfi;
extern std::vector<GuideAttribute> g_guideAttributes;

// Empties every table (tests, and a second load).
void clearConfigTables();
