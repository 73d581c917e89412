// Key orders, scaled keys and the limits of sane content of the config records.
#include "data/ConfigSchemas.h"

#include <climits>

namespace {

// Beyond these a formation, a plane or a level would stall a run (thousands of bullets or
// planes at once, a gun firing every frame forever) or overflow the sums made of it: hit
// points or power times a level's percent stay below INT_MAX even in plain int.
constexpr int kMaxHitPoints = 1000000;
// At the cap, 1,000,000 times `kMaxPercent` is 1,000,000,000, under the int limit of
// 2,147,483,647. Either cap can a little more than double before that product overflows, so change
// them together.
constexpr int kMaxPower = 1000000;
// Applies to one formation record. The lower end is 0 in the bullet forms, so a volley without
// bullets is accepted.
constexpr int kMaxBulletsPerVolley = 100;
// Paired with a lower end of 1 in the schemas: unlike a volley, a formation must have at least one
// plane.
constexpr int kMaxPlanesPerFormation = 50;
// Caps the length of "bullet_formation_id", and through the parallel rule the length of the two
// shooting lists beside it.
constexpr int kMaxGunsPerPlane = 8;
// Used for the shooting times, the sector's "time_interval" and the level's "form_interval". Other
// times, such as "wait_time" and "move_time", carry no limit.
constexpr int kMaxMilliseconds = 600000; // Ten minutes.
constexpr int kMaxPercent = 1000;        // Tenfold.
constexpr int kMaxCrystals = 500;
// Twenty-one scores at this cap still add up within an int, twenty-two do not. The percent
// guarantee above covers hit points and power only: this cap times `kMaxPercent` needs a wider
// type.
constexpr int kMaxScore = 100000000;
// Kinds are numbered from 1, so this is both their count and the highest valid number: 5 passes, 0
// and 6 are reported. A new kind needs this raised, or its records become errors.
constexpr int kBulletFormationKinds = 5; // Line, sector, triangle, random, laser.
// The same numbering for planes: zigzag is 6. Raise it when a kind is added.
constexpr int kPlaneFormationKinds = 6;  // Line, V, W, M, curve, zigzag.

} // namespace

// The order of the entries is the order of reading, and the last entry is the gate key. Here a
// record without "anim_index" is skipped, while one without "id" is kept and reported as an error.
// Appending a key to any of these lists therefore moves the gate; put a new key before the last
// one to keep it.
const ConfigFieldList<BulletAttributes>& ConfigSchemas::bullet() {
    using F = ConfigField<BulletAttributes>;
    using R = BulletAttributes;
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // after the call and callers must not expect a fresh copy.
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id), F::of("image", &R::image), F::of("power", &R::power).within(0, kMaxPower),
        F::of("trace", &R::trace).within(0, 1), F::of("anim_index", &R::anim_index)};
    return fields;
}

// Scaled keys are multiplied by the reader's scale and cut toward zero: 15 at a scale of 0.5 is
// stored as 7, and -15 as -7. Velocities and the angle are stored as written.
const ConfigFieldList<BulletForm_Line>& ConfigSchemas::bulletFormLine() {
    using F = ConfigField<BulletForm_Line>;
    using R = BulletForm_Line;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("bullet_count", &R::bullet_count).within(0, kMaxBulletsPerVolley),
        F::of("min_velocity", &R::min_velocity),
        F::of("max_velocity", &R::max_velocity),
        F::scaled("x", &R::x),
        F::scaled("y", &R::y),
        F::scaled("radius", &R::radius),
        F::scaled("interval", &R::interval),
        F::of("angle", &R::angle),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// A "formation_type" of 0 is reported as "holds 0, outside 1 to 5". The two references,
// "bullet_id" and "formation_id", have no range here.
const ConfigFieldList<BulletFormation>& ConfigSchemas::bulletFormation() {
    using F = ConfigField<BulletFormation>;
    using R = BulletFormation;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id), F::of("bullet_id", &R::bullet_id),
        F::of("formation_type", &R::formation_type).within(1, kBulletFormationKinds),
        F::of("formation_id", &R::formation_id)};
    return fields;
}

// Describes the guns as three lists side by side, where the same position in each belongs to the
// same gun. "bullet_formation_id" sets the number of guns and the other two must match its length.
// It is also the gate key, so a plane without guns still has to write it, as an empty list.
const ConfigFieldList<PlaneAttributes>& ConfigSchemas::enemyPlane() {
    using F = ConfigField<PlaneAttributes>;
    using R = PlaneAttributes;
    // With two entries in "bullet_formation_id" and one in "shoot_interval", the latter is
    // reported as "holds 1 values, one per value of "bullet_formation_id" (2) expected". The upper
    // limit of `INT_MAX` leaves only the lower one at work: zero and negative ids are refused.
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id), F::of("image", &R::image), F::of("HP", &R::HP).within(0, kMaxHitPoints),
        F::of("type", &R::type).within(0, 3),
        F::of("shoot_delay", &R::shoot_delay).within(0, kMaxMilliseconds).parallelTo("bullet_formation_id"),
        // A gun that fires every frame would flood the screen.
        F::of("shoot_interval", &R::shoot_interval)
            .within(1, kMaxMilliseconds)
            .parallelTo("bullet_formation_id"),
        F::of("bullet_formation_id", &R::bullet_formation_id).within(1, INT_MAX).counts(0, kMaxGunsPerPlane)};
    return fields;
}

// "interval" is not scaled here, although the line and triangle forms scale a key of that name.
// Keep the difference when copying entries between these lists, or the spacing will change with
// the scale.
const ConfigFieldList<BulletForm_Sector>& ConfigSchemas::bulletFormSector() {
    using F = ConfigField<BulletForm_Sector>;
    using R = BulletForm_Sector;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("bullet_count", &R::bullet_count).within(0, kMaxBulletsPerVolley),
        F::of("min_velocity", &R::min_velocity),
        F::of("max_velocity", &R::max_velocity),
        F::scaled("x", &R::x),
        F::scaled("y", &R::y),
        F::scaled("radius", &R::radius),
        F::of("start_angle", &R::start_angle),
        F::of("interval", &R::interval),
        F::of("time_interval", &R::time_interval).within(0, kMaxMilliseconds),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// Scales both "delta" and "interval" besides the position and radius, so the whole shape grows and
// shrinks together.
const ConfigFieldList<BulletForm_Triangle>& ConfigSchemas::bulletFormTriangle() {
    using F = ConfigField<BulletForm_Triangle>;
    using R = BulletForm_Triangle;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("bullet_count", &R::bullet_count).within(0, kMaxBulletsPerVolley),
        F::of("min_velocity", &R::min_velocity),
        F::of("max_velocity", &R::max_velocity),
        F::scaled("x", &R::x),
        F::scaled("y", &R::y),
        F::scaled("radius", &R::radius),
        F::scaled("delta", &R::delta),
        F::scaled("interval", &R::interval),
        F::of("angle", &R::angle),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// Only the position and radius depend on the scale; the two angles and the velocities do not.
const ConfigFieldList<BulletForm_Random>& ConfigSchemas::bulletFormRandom() {
    using F = ConfigField<BulletForm_Random>;
    using R = BulletForm_Random;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("bullet_count", &R::bullet_count).within(0, kMaxBulletsPerVolley),
        F::of("min_velocity", &R::min_velocity),
        F::of("max_velocity", &R::max_velocity),
        F::scaled("x", &R::x),
        F::scaled("y", &R::y),
        F::scaled("radius", &R::radius),
        F::of("start_angle", &R::start_angle),
        F::of("end_angle", &R::end_angle),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// No entry has limits, so a particle record is checked only for the presence and type of its keys.
// "z_order" is the gate and cannot be left out as an optional key.
const ConfigFieldList<ParticleAttribute>& ConfigSchemas::particle() {
    using F = ConfigField<ParticleAttribute>;
    using R = ParticleAttribute;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),          F::of("file", &R::file),         F::of("type", &R::type),
        F::of("delay", &R::delay),    F::of("interval", &R::interval), F::of("repeat", &R::repeat),
        F::of("z_order", &R::z_order)};
    return fields;
}

// With two keys the two kinds of failure are easy to compare: a bad "id" is an error and the
// record stays, a bad "particle_id" drops the record and is listed as skipped.
const ConfigFieldList<EffectAttribute>& ConfigSchemas::effect() {
    using F = ConfigField<EffectAttribute>;
    using R = EffectAttribute;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id), F::of("particle_id", &R::particle_id)};
    return fields;
}

// "special" is the gate, so every formation has to state it; leaving it out to mean "not special"
// would drop the formation.
const ConfigFieldList<PlaneFormation>& ConfigSchemas::planeFormation() {
    using F = ConfigField<PlaneFormation>;
    using R = PlaneFormation;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id), F::of("plane_id", &R::plane_id),
        F::of("formation_type", &R::formation_type).within(1, kPlaneFormationKinds),
        F::of("formation_id", &R::formation_id), F::of("special", &R::special)};
    return fields;
}

// Start and end positions are stored as written, unlike the positions of the bullet forms; only
// the two gaps between planes are scaled. Code that places planes must not assume that "x" and
// "interval_x" have been through the same conversion.
const ConfigFieldList<PlaneForm_VMW>& ConfigSchemas::planeFormVMW() {
    using F = ConfigField<PlaneForm_VMW>;
    using R = PlaneForm_VMW;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("plane_count", &R::plane_count).within(1, kMaxPlanesPerFormation),
        F::of("min_velocity", &R::min_velocity),
        F::of("max_velocity", &R::max_velocity),
        F::of("x", &R::x),
        F::of("y", &R::y),
        F::of("end_x", &R::end_x),
        F::of("end_y", &R::end_y),
        F::scaled("interval_x", &R::interval_x),
        F::scaled("interval_y", &R::interval_y),
        F::of("angle", &R::angle),
        F::of("wait_time", &R::wait_time),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// Nothing is scaled: start, control points and end all arrive as written and so stay in the same
// units as each other.
const ConfigFieldList<PlaneForm_Curve>& ConfigSchemas::planeFormCurve() {
    using F = ConfigField<PlaneForm_Curve>;
    using R = PlaneForm_Curve;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("plane_count", &R::plane_count).within(1, kMaxPlanesPerFormation),
        F::of("x", &R::x),
        F::of("y", &R::y),
        F::of("time_interval", &R::time_interval),
        F::of("start_angle", &R::start_angle),
        F::of("rot_angle", &R::rot_angle),
        F::of("control_pt1", &R::control_pt1),
        F::of("control_pt2", &R::control_pt2),
        F::of("end_pt", &R::end_pt),
        F::of("move_time", &R::move_time),
        F::of("wait_time", &R::wait_time),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// "delta" is the one scaled key; the start and corner coordinates are stored as written.
const ConfigFieldList<PlaneForm_Z>& ConfigSchemas::planeFormZ() {
    using F = ConfigField<PlaneForm_Z>;
    using R = PlaneForm_Z;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("plane_count", &R::plane_count).within(1, kMaxPlanesPerFormation),
        F::of("x", &R::x),
        F::of("y", &R::y),
        F::of("corner_x", &R::corner_x),
        F::of("corner_y", &R::corner_y),
        F::of("time_interval", &R::time_interval),
        F::of("move_count", &R::move_count),
        F::of("move_time", &R::move_time),
        F::of("rot_time", &R::rot_time),
        F::scaled("delta", &R::delta),
        F::of("velocity_change", &R::velocity_change)};
    return fields;
}

// Hit points start at 1 here, while an enemy plane may have 0. The gate is "offset_y", so a hero
// record that lacks it is skipped even when the other keys are fine.
const ConfigFieldList<HeroAttributes>& ConfigSchemas::hero() {
    using F = ConfigField<HeroAttributes>;
    using R = HeroAttributes;
    // The shield base is read before the power and wing bases.
    static const ConfigFieldList<R> fields = {F::of("id", &R::id),
                                              F::of("HP", &R::HP).within(1, kMaxHitPoints),
                                              F::of("plane_id", &R::plane_id),
                                              F::of("wing_id", &R::wing_id),
                                              F::of("fire_pos", &R::fire_pos),
                                              F::of("gold_base", &R::gold_base),
                                              F::of("shield_base", &R::shield_base),
                                              F::of("power_base", &R::power_base),
                                              F::of("wing_base", &R::wing_base),
                                              F::of("bomb_base", &R::bomb_base),
                                              F::of("crazy_base", &R::crazy_base),
                                              F::of("offset_x", &R::offset_x),
                                              F::of("offset_y", &R::offset_y)};
    return fields;
}

// "pos" is the gate: a wing whose position cannot be read is left out instead of being kept with a
// default position.
const ConfigFieldList<WingAttributes>& ConfigSchemas::wing() {
    using F = ConfigField<WingAttributes>;
    using R = WingAttributes;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id), F::of("plane_id", &R::plane_id),
                                              F::of("pos", &R::pos)};
    return fields;
}

// "plane_id" must list exactly two planes; a single one is reported as "holds 1 values, 2 to 2
// expected". The keys ending in 1 and 2 come as two matching sets of origin, size and crystals, so
// a key added to one set usually belongs in the other. The gate is "scales".
const ConfigFieldList<BossAttributes>& ConfigSchemas::boss() {
    using F = ConfigField<BossAttributes>;
    using R = BossAttributes;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id),
                                              F::of("x", &R::x),
                                              F::of("y", &R::y),
                                              F::of("velocity", &R::velocity),
                                              F::of("delay_time", &R::delay_time),
                                              F::of("plane_id", &R::plane_id).counts(2, 2),
                                              F::of("boss_id", &R::boss_id),
                                              F::of("damage_img", &R::damage_img),
                                              F::of("originX1", &R::originX1),
                                              F::of("originY1", &R::originY1),
                                              F::of("width1", &R::width1),
                                              F::of("height1", &R::height1),
                                              F::of("originX2", &R::originX2),
                                              F::of("originY2", &R::originY2),
                                              F::of("width2", &R::width2),
                                              F::of("height2", &R::height2),
                                              F::of("gold1", &R::gold1).within(0, kMaxCrystals),
                                              F::of("gold2", &R::gold2).within(0, kMaxCrystals),
                                              F::of("scales", &R::scales)};
    return fields;
}

// "radius" is scaled and is the gate as well. The gate looks at whether the integer was read, not
// at the scaled result, so a radius of 1 at a scale of 0.5 is stored as 0 and the record is kept.
const ConfigFieldList<GoldAttribute>& ConfigSchemas::gold() {
    using F = ConfigField<GoldAttribute>;
    using R = GoldAttribute;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id), F::of("image", &R::image),
                                              F::of("count", &R::count).within(0, kMaxCrystals),
                                              F::scaled("radius", &R::radius)};
    return fields;
}

// Each entry of "plane_form_id" needs its own entry in "form_interval", so adding a formation to a
// level means extending both lists. Their common length has no cap here. The ratios are whole
// percents: 1000 passes and 1001 is reported. "background" is the gate.
const ConfigFieldList<Tollgate>& ConfigSchemas::tollgate() {
    using F = ConfigField<Tollgate>;
    using R = Tollgate;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),
        F::of("form_interval", &R::form_interval).within(0, kMaxMilliseconds).parallelTo("plane_form_id"),
        F::of("plane_form_id", &R::plane_form_id).within(1, INT_MAX),
        F::of("boss_id", &R::boss_id),
        F::of("hp_ratio", &R::hp_ratio).within(0, kMaxPercent),
        F::of("power_ratio", &R::power_ratio).within(0, kMaxPercent),
        F::of("name", &R::name),
        F::of("ui", &R::ui),
        F::of("background", &R::background)};
    return fields;
}

// The last reward, "life", is the gate, so a quest must write it even if it grants none; otherwise
// the quest is skipped although its nine other keys may be fine.
const ConfigFieldList<QuestAttribute>& ConfigSchemas::quest() {
    using F = ConfigField<QuestAttribute>;
    using R = QuestAttribute;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id),           F::of("title", &R::title),
                                              F::of("content", &R::content), F::of("type", &R::type),
                                              F::of("index1", &R::index1),   F::of("index2", &R::index2),
                                              F::of("gold", &R::gold),       F::of("shield", &R::shield),
                                              F::of("bomb", &R::bomb),       F::of("life", &R::life)};
    return fields;
}

// Shares the power cap with bullets. Position and size are stored as written, so they do not
// follow the scale as a bullet form's position does.
const ConfigFieldList<LaserAttribute>& ConfigSchemas::laser() {
    using F = ConfigField<LaserAttribute>;
    using R = LaserAttribute;
    static const ConfigFieldList<R> fields = {
        F::of("id", &R::id),    F::of("image", &R::image), F::of("power", &R::power).within(0, kMaxPower),
        F::of("x", &R::x),      F::of("y", &R::y),         F::of("velocity", &R::velocity),
        F::of("size", &R::size)};
    return fields;
}

// Holds the same four rewards as a quest but in another order, which makes "shield" the gate here
// instead of "life". Aligning the two orders would change which records get skipped.
const ConfigFieldList<SignAttribute>& ConfigSchemas::sign() {
    using F = ConfigField<SignAttribute>;
    using R = SignAttribute;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id), F::of("gold", &R::gold),
                                              F::of("bomb", &R::bomb), F::of("life", &R::life),
                                              F::of("shield", &R::shield)};
    return fields;
}

// No key is scaled or limited; all positions, sizes and offsets are stored exactly as the file
// gives them. "offset_y" is the gate.
const ConfigFieldList<GuideAttribute>& ConfigSchemas::guide() {
    using F = ConfigField<GuideAttribute>;
    using R = GuideAttribute;
    static const ConfigFieldList<R> fields = {F::of("id", &R::id),
                                              F::of("finger_posX", &R::finger_posX),
                                              F::of("finger_posY", &R::finger_posY),
                                              F::of("beauty_posX", &R::beauty_posX),
                                              F::of("beauty_posY", &R::beauty_posY),
                                              F::of("bg_posX", &R::bg_posX),
                                              F::of("bg_posY", &R::bg_posY),
                                              F::of("size_x1", &R::size_x1),
                                              F::of("size_y1", &R::size_y1),
                                              F::of("offset_x", &R::offset_x),
                                              F::of("offset_y", &R::offset_y)};
    return fields;
}

// The one schema without an "id". Its gate is "reward_speed", so new settings go before that
// entry. Only scores, crystals and the two wave ratios have ranges; the costs, the "per_level"
// steps and the mode keys are checked for presence and type alone.
const ConfigFieldList<Para>& ConfigSchemas::para() {
    using F = ConfigField<Para>;
    using R = Para;
    // "gold_score" follows "large_score", and the mode keys come boss first.
    static const ConfigFieldList<R> fields = {
        F::of("life", &R::life),
        F::of("bomb", &R::bomb),
        F::of("shield", &R::shield),
        F::of("gold_for_life", &R::gold_for_life),
        F::of("bomb_for_life", &R::bomb_for_life),
        F::of("small_score", &R::small_score).within(0, kMaxScore),
        F::of("middle_score", &R::middle_score).within(0, kMaxScore),
        F::of("large_score", &R::large_score).within(0, kMaxScore),
        F::of("gold_score", &R::gold_score).within(0, kMaxScore),
        F::of("small_gold", &R::small_gold).within(0, kMaxCrystals),
        F::of("middle_gold", &R::middle_gold).within(0, kMaxCrystals),
        F::of("large_gold", &R::large_gold).within(0, kMaxCrystals),
        F::of("hp_ratio_wave", &R::hp_ratio_wave).within(0, kMaxPercent),
        F::of("score_ratio_wave", &R::score_ratio_wave).within(0, kMaxPercent),
        F::of("gold_per_level", &R::gold_per_level),
        F::of("power_per_level", &R::power_per_level),
        F::of("wing_per_level", &R::wing_per_level),
        F::of("shield_per_level", &R::shield_per_level),
        F::of("bomb_per_level", &R::bomb_per_level),
        F::of("crazy_per_level", &R::crazy_per_level),
        F::of("strong_gold_per_level", &R::strong_gold_per_level),
        F::of("boss_mode", &R::boss_mode),
        F::of("infinite_mode", &R::infinite_mode),
        F::of("reward_speed", &R::reward_speed)};
    return fields;
}
