// Formations: the formation row and its parameters, the drop codes, the planes'
// registration and retirement, and where a straight flight leaves the screen.
#include "battle/planes/PlaneType.h"

#include "battle/collision/CollisionManager.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

// Record ids count from 1, so id 1 is element 0. The result points into the table itself; init and
// loadParameters copy the row they keep.
template <class T> const T* rowOf(const std::vector<T>& table, int id, const char* file) {
    if (id < 1 || id > static_cast<int>(table.size())) {
        kite::log("PlaneType: %s has no record %d (%zu records)", file, id, table.size());
        return nullptr;
    }
    return &table[static_cast<size_t>(id - 1)];
}

// A position past the end reads as 0 without a log entry, while a character that is not a digit is
// logged and also reads as 0.
int digitAt(const std::string& text, size_t at) {
    if (at >= text.size())
        return 0;
    // std::isdigit is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (!std::isdigit(c)) {
        kite::log("PlaneType: config/PlaneFormation.json: special \"%s\" has no digit at %zu; reading 0",
                  text.c_str(), at);
        return 0;
    }
    return c - '0';
}

} // namespace

PlaneType* PlaneType::createPlane(int planeId, int formationType, int formationId,
                                  const std::string& special) {
    return kite::createAutoreleased<PlaneType>(planeId, formationType, formationId, special);
}

bool PlaneType::init(int planeId, int formationType, int formationId, const std::string& special) {
    if (!kite::Sprite::init())
        return false;
    const PlaneAttributes* plane = rowOf(g_planeAttributes, planeId, "config/EnemyPlane.json");
    if (!plane)
        return false;
    m_planeId = planeId;
    m_formationType = formationType;
    m_formationId = formationId;
    m_attributes = *plane;
    parseSpecial(special);
    if (!loadParameters(formationType, formationId))
        return false;
    // An index beyond the formation would match no plane, so it is lowered to the last one: index
    // 9 in a formation of 5 becomes 5.
    m_specialIndex = std::min(m_specialIndex, m_planeCount);

    // The whole formation is counted here, including curve and zigzag planes that are created
    // later. This waits until loadParameters has succeeded, so a rejected formation adds nothing
    // to either count.
    CollisionManager::getInstance()->addEnemyPlaneCount(m_planeCount);
    DataManager::getInstance()->addEnemyNum(m_planeCount);
    switch (formationType) {
    case kLine:
        buildLine();
        break;
    case kShapeV:
    case kShapeW:
    case kShapeM:
        buildShape();
        break;
    case kCurve:
        // The updater creates a plane before it compares the counts, so an empty formation must
        // not be scheduled at all.
        if (m_planeCount > 0)
            schedule(&PlaneType::updateCurve);
        break;
    case kZigzag:
        if (m_planeCount > 0)
            schedule(&PlaneType::updateZ);
        break;
    default:
        break;
    }
    return true;
}

// Code and index are one digit each, at positions 0 and 2: "3,2" gives code 3 for the second
// plane. A text of two characters passes the check and reads index 0, which means every plane.
void PlaneType::parseSpecial(const std::string& special) {
    if (special.size() < 2) {
        kite::log("PlaneType: config/PlaneFormation.json: special \"%s\" is shorter than \"code,index\"; "
                  "reading 0,0",
                  special.c_str());
        m_specialCode = 0;
        m_specialIndex = 0;
        return;
    }
    m_specialCode = digitAt(special, 0);
    m_specialIndex = digitAt(special, 2);
}

bool PlaneType::loadParameters(int formationType, int formationId) {
    switch (formationType) {
    case kLine:
    case kShapeV:
    case kShapeW:
    case kShapeM: {
        const PlaneForm_VMW* row = rowOf(g_planeForm_VMW, formationId, "config/PlaneForm_VMW.json");
        if (!row)
            return false;
        // The velocity is a divisor when the flight times are worked out, so zero is refused here.
        if (row->max_velocity <= 0 || row->plane_count < 0) {
            kite::log("PlaneType: config/PlaneForm_VMW.json record %d: \"max_velocity\" must be above 0 and "
                      "\"plane_count\" not below 0",
                      formationId);
            return false;
        }
        m_vmw = *row;
        m_planeCount = row->plane_count;
        return true;
    }
    case kCurve: {
        const PlaneForm_Curve* row = rowOf(g_planeForm_Curve, formationId, "config/PlaneForm_Curve.json");
        if (!row)
            return false;
        m_curve = *row;
        m_planeCount = std::max(0, row->plane_count);
        return true;
    }
    case kZigzag: {
        const PlaneForm_Z* row = rowOf(g_planeForm_Z, formationId, "config/PlaneForm_Z.json");
        if (!row || !checkZigzag(*row))
            return false;
        m_zigzag = *row;
        m_planeCount = std::max(0, row->plane_count);
        return true;
    }
    default:
        m_planeCount = 0; // Unknown kinds fly nothing.
        return true;
    }
}

// Both excluded values would make a divisor zero in spawnZigzagPlane: corner_x - x for the
// mirrored height, and 1 - 2 * (1 - corner_x / 100) for the lead, which is 0 at 50.
bool PlaneType::checkZigzag(const PlaneForm_Z& row) {
    // The mirrored leg needs a corner off the start's vertical and off the centre line.
    if (row.corner_x == row.x || row.corner_x == 50) {
        kite::log("PlaneType: config/PlaneForm_Z.json record %d: \"corner_x\" (%d) must differ from \"x\" "
                  "(%d) and from 50",
                  row.id, row.corner_x, row.x);
        return false;
    }
    return true;
}

// Index 0 gives the code to every plane; otherwise the index counts from 1, so index 2 matches
// only i = 1.
int PlaneType::specialFor(int i) const {
    return (m_specialIndex == 0 || m_specialIndex == i + 1) ? m_specialCode : 0;
}

// The caller still has to place the image, start its path and add the plane as a child. Raising
// m_spawned here moves the curve and zigzag on to their next plane and lets isFinished see when
// all have been created.
EnemyPlane* PlaneType::createSinglePlane(int special) {
    EnemyPlane* plane = EnemyPlane::create(special);
    plane->setPlaneAttributes(m_planeId, kEntityEnemy);
    m_planes.pushBack(plane);
    ++m_spawned;
    CollisionManager::getInstance()->addEnemyPlane(plane);
    return plane;
}

int PlaneType::getPlanesInPlay() const {
    int count = 0;
    for (const EnemyPlane* plane : m_planes)
        if (!plane->getKillState() && !plane->getHPState())
            ++count;
    return count;
}

bool PlaneType::isFinished() const {
    if (m_spawned < m_planeCount)
        return false;
    // The kill state, not the HP state: a plane shot down this frame is settled (and rewarded)
    // later in the frame, and only then is it done.
    for (const EnemyPlane* plane : m_planes)
        if (!plane->getKillState())
            return false;
    return true;
}

void PlaneType::retire(kite::Node* image) {
    auto* plane = image ? dynamic_cast<EnemyPlane*>(image->getParent()) : nullptr;
    if (!plane || plane->getKillState() || plane->getHPState())
        return;
    plane->stopShooting();
    CollisionManager::getInstance()->removeEnemyPlane(plane);
}

// The lambda captures nothing, so the action holds no pointer to the formation.
kite::CallFuncN* PlaneType::retireAction() {
    return kite::CallFuncN::create([](kite::Node* image) { retire(image); });
}

// On a 640 by 960 screen, (50, 100) becomes (320, 960). Values outside 0 to 100 are allowed and
// give points off screen.
kite::Vec2 PlaneType::percentPoint(float xPercent, float yPercent) const {
    return kite::Vec2(xPercent / 100.0f * g_visibleSize.width, yPercent / 100.0f * g_visibleSize.height);
}

float PlaneType::findIntersection(const kite::Vec2& edgePoint, const kite::Vec2& edgeDir,
                                  const kite::Vec2& start, const kite::Vec2& rayDir,
                                  const kite::Vec2& normal) {
    if (rayDir.dot(normal) > 0)
        return -1; // Moving into the screen across this edge.
    kite::Vec2 e = start - edgePoint;
    float k = edgeDir.cross(rayDir);
    // The squared cross product is compared with 0.01 of the squared lengths, so a ray within
    // about 5.7 degrees of the edge counts as parallel. This also keeps the division away from a
    // tiny k.
    if (k * k > 0.01f * edgeDir.lengthSquared() * rayDir.lengthSquared())
        return e.cross(edgeDir) / k;
    return kNoEdge;
}

void PlaneType::calculateDstPos(const kite::Vec2& start, float radians, kite::Vec2& result) {
    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    const kite::Vec2 ray = kite::Vec2::forAngle(radians);
    struct Edge {
        kite::Vec2 point, dir, normal;
    };
    // Top, right, bottom, left.
    const Edge edges[] = {
        {kite::Vec2(0, h), kite::Vec2(1, 0), kite::Vec2(0, -1)},
        {kite::Vec2(w, h), kite::Vec2(0, -1), kite::Vec2(-1, 0)},
        {kite::Vec2(w, 0), kite::Vec2(-1, 0), kite::Vec2(0, 1)},
        {kite::Vec2(0, 0), kite::Vec2(0, 1), kite::Vec2(1, 0)},
    };
    std::array<float, 4> t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = findIntersection(edges[i].point, edges[i].dir, start, ray, edges[i].normal);
    // After sorting, the first positive value is the nearest edge ahead. From (320, 480) on a 640
    // by 960 screen at angle 0, the values are kNoEdge for top and bottom, 320 for right and -1
    // for left, so 320 is chosen and the exit is (640, 480). With no positive value the largest
    // one stands.
    std::sort(t.begin(), t.end());
    float chosen = t[3];
    for (size_t i = 0; i < 3; ++i) {
        if (t[i] > 0) {
            chosen = t[i];
            break;
        }
    }
    result = start + ray * chosen;
}

// For five planes b runs from -2 to 2. The V gives a = 2, 1, 0, 1, 2, the W 0, -1, 0, -1, 0 and
// the M 0, 1, 0, 1, 0. With an even count the middle shifts: four planes have b from -2 to 1.
void PlaneType::calculateOffset(int type, int i, int count, int& a, int& b) {
    const int half = count / 2;
    b = i - half;
    switch (type) {
    case kShapeV:
        a = std::abs(i - half);
        break;
    case kShapeW:
        a = (i % 2 == 1) ? -1 : 0;
        break;
    case kShapeM:
        a = (i % 2 == 1) ? 1 : 0;
        break;
    default:
        a = 0;
        break;
    }
}
