// One enemy formation: planes of one kind that enter together (line, V, W, M) or one
// after another (curve, zigzag) and fly one scripted path of actions on their image
// sprites, then retire. Positions in the tables are percentages of the visible size.
// Depends on the formation tables, `EnemyPlane` and the collision manager's registry.
#pragma once

#include "battle/planes/EnemyPlane.h"
#include "data/PlaneRecords.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"
#include "kite/Vector.h"

#include <string>

class PlaneType : public kite::Sprite {
public:
    // "formation_type" values.
    enum Kind : int { kLine = 1, kShapeV = 2, kShapeW = 3, kShapeM = 4, kCurve = 5, kZigzag = 6 };
    // A straight flight that meets no edge ahead flies this far.
    static constexpr float kNoEdge = 10000000.0f;
    // Speed of the drop after a curve ends on screen, in design units per second (not scaled).
    static constexpr float kCurveDropSpeed = 500.0f;

    // Fails (nullptr, logged) for an unknown plane or a formation row outside its table; an
    // unknown kind gives an empty formation.
    static PlaneType* createPlane(int planeId, int formationType, int formationId,
                                  const std::string& special);
    virtual bool init(int planeId, int formationType, int formationId, const std::string& special);
    // Per-frame spawners of the curve and the zigzag.
    virtual void updateCurve(float dt);
    virtual void updateZ(float dt);

    // A plane of this formation, registered with the collision manager.
    EnemyPlane* createSinglePlane(int special);
    // End of a path: `image` is a plane's image sprite; its plane stops and is retired. A plane
    // already dying is left to the collision manager, which finishes it.
    void removePlane(kite::Node* image) { retire(image); }
    static void retire(kite::Node* image);

    // Where the ray from `start` at `radians` (counter-clockwise from +x) leaves the visible area.
    static void calculateDstPos(const kite::Vec2& start, float radians, kite::Vec2& result);
    // Ray parameter of the ray `start` + t `rayDir` on the edge through `edgePoint` along
    // `edgeDir` with inward normal `normal`: -1 when the ray moves into the screen across it,
    // `kNoEdge` when parallel.
    static float findIntersection(const kite::Vec2& edgePoint, const kite::Vec2& edgeDir,
                                  const kite::Vec2& start, const kite::Vec2& rayDir,
                                  const kite::Vec2& normal);
    // The offsets of plane `i` of `count` in a V, W or M: `a` across the shape, `b` along it.
    static void calculateOffset(int type, int i, int count, int& a, int& b);

    // The drop code plane `i` (0-based, creation order) carries.
    int specialFor(int i) const;
    int getPlaneId() const { return m_planeId; }
    int getFormationType() const { return m_formationType; }
    int getSpecialCode() const { return m_specialCode; }
    int getSpecialIndex() const { return m_specialIndex; }
    // Planes this formation will have, and has created so far.
    int getPlaneCount() const { return m_planeCount; }
    int getSpawnedCount() const { return m_spawned; }
    // Every plane created, in creation order; the list keeps them after they retire.
    const kite::Vector<EnemyPlane*>& getPlanes() const { return m_planes; }
    // Planes created and still flying (neither dead nor retired).
    int getPlanesInPlay() const;
    // Every plane is created and each has died or retired: nothing of the formation is left to
    // fly, and it may go.
    bool isFinished() const;

private:
    bool loadParameters(int formationType, int formationId);
    static bool checkZigzag(const PlaneForm_Z& row);
    void parseSpecial(const std::string& special);

    // Types 1 to 4 (PlaneTypeShapes.cpp).
    void buildLine();
    void buildShape();
    // Flies to `end`, waits, then drops straight down to y = 0.
    kite::FiniteTimeAction* pathToEndAndDrop(const kite::Vec2& start, const kite::Vec2& end) const;
    // Flies straight on at "angle" until the ray leaves the screen.
    kite::FiniteTimeAction* pathStraightOut(const kite::Vec2& start, float radians) const;
    float shapeVelocity() const;
    bool hasEndPoint() const { return m_vmw.end_x != 0 || m_vmw.end_y != 0; }

    // Types 5 and 6 (PlaneTypeCurve.cpp, PlaneTypeZigzag.cpp).
    bool spawnTick(float dt, int intervalMs);
    void spawnCurvePlane();
    void spawnZigzagPlane();

    static kite::CallFuncN* retireAction();
    kite::Vec2 percentPoint(float xPercent, float yPercent) const;

    int m_planeId = 0;
    int m_formationType = 0;
    int m_formationId = 0;
    PlaneAttributes m_attributes;
    int m_specialCode = 0;
    int m_specialIndex = 0;
    int m_planeCount = 0;
    PlaneForm_VMW m_vmw;
    PlaneForm_Curve m_curve;
    PlaneForm_Z m_zigzag;
    int m_spawned = 0;
    float m_spawnTimer = 0;
    kite::Vector<EnemyPlane*> m_planes;
};
