// CollisionGrid: a chain of bullets per cell, and the walks over the cells a shape covers.
#include "battle/collision/CollisionGrid.h"

#include "battle/bullets/Bullet.h"

#include <algorithm>
#include <cmath>

namespace {

// How far ahead of a walk over the bullets the next bullet's position is fetched: the bullets
// lie all over their arenas and the walk would otherwise wait on each one in turn.
constexpr size_t kPrefetchLead = 32;

// The rounding of a test in floats never reaches beyond these; the cells looked at are widened
// by them, so that they can only add bullets to test, never lose one.
constexpr double kRelativeMargin = 1e-6;
constexpr double kAbsoluteMargin = 1e-3;

double widened(double reach) {
    return reach * (1 + kRelativeMargin) + kAbsoluteMargin;
}

bool isNear(double value) {
    return std::fabs(value) < CollisionGrid::kFarLimit;
}

} // namespace

CollisionGrid::CollisionGrid(const kite::Rect& area) : m_area(area) {
    const auto cellsOver = [](float extent) {
        return std::max(1, static_cast<int>(std::ceil(std::max(0.0f, extent) / kCellSize)));
    };
    m_columns = cellsOver(area.size.width);
    m_rows = cellsOver(area.size.height);
    m_cellHead.assign(static_cast<size_t>(m_columns * m_rows), -1);
}

void CollisionGrid::assign(const kite::Vector<Bullet*>& bullets) {
    m_bullets = &bullets;
    m_gathered = false;
    m_binned = false;
}

int CollisionGrid::columnOf(double x) const {
    const double cell = (x - m_area.origin.x) * m_inverseCell;
    if (!(cell >= 0))
        return 0;
    return cell >= m_columns - 1 ? m_columns - 1 : static_cast<int>(cell);
}

int CollisionGrid::rowOf(double y) const {
    const double cell = (y - m_area.origin.y) * m_inverseCell;
    if (!(cell >= 0))
        return 0;
    return cell >= m_rows - 1 ? m_rows - 1 : static_cast<int>(cell);
}

CollisionGrid::CellRange CollisionGrid::cellsAround(double minX, double maxX, double minY,
                                                    double maxY) const {
    return {columnOf(minX - kAbsoluteMargin), columnOf(maxX + kAbsoluteMargin), rowOf(minY - kAbsoluteMargin),
            rowOf(maxY + kAbsoluteMargin)};
}

void CollisionGrid::gather() {
    if (m_gathered)
        return;
    m_gathered = true;
    const std::vector<Bullet*>& bullets = m_bullets->data();
    const size_t count = bullets.size();
    m_x.resize(count);
    m_y.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchLead < count)
            __builtin_prefetch(&bullets[i + kPrefetchLead]->getPosition());
        const kite::Vec2& p = bullets[i]->getPosition();
        m_x[i] = p.x;
        m_y[i] = p.y;
    }
}

void CollisionGrid::bin() {
    if (m_binned)
        return;
    gather();
    m_binned = true;
    // One pass from the back: each cell's chain then runs from its first bullet in list order.
    const size_t count = m_x.size();
    std::fill(m_cellHead.begin(), m_cellHead.end(), -1);
    m_next.resize(count);
    for (size_t i = count; i-- > 0;) {
        const auto cell = static_cast<size_t>(rowOf(m_y[i]) * m_columns + columnOf(m_x[i]));
        m_next[i] = m_cellHead[cell];
        m_cellHead[cell] = static_cast<int>(i);
    }
}

template <class Holds>
void CollisionGrid::collectCells(const CellRange& range, Holds holds, std::vector<int>& out) {
    out.clear();
    bin();
    for (int row = range.row0; row <= range.row1; ++row) {
        for (int column = range.column0; column <= range.column1; ++column) {
            for (int i = m_cellHead[static_cast<size_t>(row * m_columns + column)]; i >= 0;
                 i = m_next[static_cast<size_t>(i)])
                if (holds(m_x[static_cast<size_t>(i)], m_y[static_cast<size_t>(i)]))
                    out.push_back(i);
        }
    }
    // Several cells: their chains are each in list order, the whole is not.
    if (range.row0 != range.row1 || range.column0 != range.column1)
        std::sort(out.begin(), out.end());
}

template <class Holds> void CollisionGrid::collectAll(Holds holds, std::vector<int>& out) {
    out.clear();
    if (m_gathered) {
        for (size_t i = 0; i < m_x.size(); ++i)
            if (holds(m_x[i], m_y[i]))
                out.push_back(static_cast<int>(i));
        return;
    }
    // Once over the list needs no copy of it.
    const std::vector<Bullet*>& bullets = m_bullets->data();
    const size_t count = bullets.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchLead < count)
            __builtin_prefetch(&bullets[i + kPrefetchLead]->getPosition());
        const kite::Vec2& p = bullets[i]->getPosition();
        if (holds(p.x, p.y))
            out.push_back(static_cast<int>(i));
    }
}

void CollisionGrid::inBox(const kite::Rect& box, std::vector<int>& out) {
    const auto holds = [&box](float x, float y) { return box.containsPoint(kite::Vec2(x, y)); };
    if (!m_bullets) {
        out.clear();
        return;
    }
    // The test compares with exactly these bounds, so their cells need no margin beyond the
    // fixed one; a box with NaN bounds holds nothing, whatever cells it is given.
    collectCells(cellsAround(box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()), holds, out);
}

void CollisionGrid::inDisc(const kite::Vec2& centre, float radiusSquared, std::vector<int>& out) {
    const auto holds = [centre, radiusSquared](float x, float y) {
        return kite::Vec2(x, y).distanceSquared(centre) < radiusSquared;
    };
    out.clear();
    // No squared distance is below zero (or NaN).
    if (!m_bullets || !(radiusSquared > 0))
        return;
    const double reach = widened(std::sqrt(static_cast<double>(radiusSquared)));
    if (!m_binned || !isNear(centre.x) || !isNear(centre.y) || !isNear(reach)) {
        collectAll(holds, out);
        return;
    }
    collectCells(cellsAround(centre.x - reach, centre.x + reach, centre.y - reach, centre.y + reach), holds,
                 out);
}

void CollisionGrid::inBand(Band band, float line, float halfWidth, std::vector<int>& out) {
    const bool horizontal = band == Band::Horizontal;
    const auto holds = [horizontal, line, halfWidth](float x, float y) {
        return std::fabs((horizontal ? y : x) - line) < halfWidth;
    };
    out.clear();
    if (!m_bullets || !(halfWidth > 0))
        return;
    const double reach = widened(halfWidth);
    if (!isNear(line) || !isNear(reach)) {
        collectAll(holds, out);
        return;
    }
    const double low = line - reach;
    const double high = line + reach;
    const double infinite = HUGE_VAL;
    collectCells(horizontal ? cellsAround(-infinite, infinite, low, high)
                            : cellsAround(low, high, -infinite, infinite),
                 holds, out);
}
