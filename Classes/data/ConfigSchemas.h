// The keys of every config record in reading order; the last key of each list is the gate key.
#pragma once

#include "data/ConfigField.h"
#include "data/ConfigTables.h"

// Names, for each kind of config record, the fields that are read from its JSON object. The
// readers of `DataManager` pass one of these lists to `Tables::appendRecord` together with the
// global vector of the same record type. The lists come back as const references, so callers share
// them and cannot change them.
struct ConfigSchemas {
    static const ConfigFieldList<BulletAttributes>& bullet();
    static const ConfigFieldList<BulletForm_Line>& bulletFormLine();
    static const ConfigFieldList<BulletFormation>& bulletFormation();
    static const ConfigFieldList<PlaneAttributes>& enemyPlane();
    static const ConfigFieldList<BulletForm_Sector>& bulletFormSector();
    static const ConfigFieldList<BulletForm_Triangle>& bulletFormTriangle();
    static const ConfigFieldList<BulletForm_Random>& bulletFormRandom();
    static const ConfigFieldList<ParticleAttribute>& particle();
    static const ConfigFieldList<EffectAttribute>& effect();
    static const ConfigFieldList<PlaneFormation>& planeFormation();
    static const ConfigFieldList<PlaneForm_VMW>& planeFormVMW();
    static const ConfigFieldList<PlaneForm_Curve>& planeFormCurve();
    static const ConfigFieldList<PlaneForm_Z>& planeFormZ();
    static const ConfigFieldList<HeroAttributes>& hero();
    static const ConfigFieldList<WingAttributes>& wing();
    static const ConfigFieldList<BossAttributes>& boss();
    static const ConfigFieldList<GoldAttribute>& gold();
    // Serves both `g_tollgate` and `g_tollgateInfi`, so a change to this list alters how two files
    // are read.
    static const ConfigFieldList<Tollgate>& tollgate();
    static const ConfigFieldList<QuestAttribute>& quest();
    static const ConfigFieldList<LaserAttribute>& laser();
    static const ConfigFieldList<SignAttribute>& sign();
    static const ConfigFieldList<GuideAttribute>& guide();
    // `Para` has no global vector: `Tables` keeps the single object and hands it out through
    // `para()`.
    static const ConfigFieldList<Para>& para();
};
