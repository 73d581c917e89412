// The broadphase of the hit tests: one bullet list binned into square cells over the screen,
// so that a box or a band looks only at the bullets of the cells it covers. Bullets beyond the
// screen go to the border cells, so the answers stay exact wherever the bullets are: the cells
// only choose which bullets are tested, the test itself is the plain one. Binning costs one
// pass over the list and is done on the first question that profits from it; a disc alone is
// answered by one pass over the positions.
#pragma once

#include "battle/collision/BulletQuery.h"

#include <vector>

class CollisionGrid : public BulletQuery {
public:
    // Design units. A small plane covers about four cells and the hero's disc one to four.
    static constexpr float kCellSize = 32;
    // A disc or band centred farther than this from the origin (design units), or reaching
    // farther, is answered by a pass over every bullet: its cells could not be trusted.
    static constexpr double kFarLimit = 1e7;

    // `area`: where the bullets usually are (the visible area, design units).
    explicit CollisionGrid(const kite::Rect& area);

    void assign(const kite::Vector<Bullet*>& bullets) override;
    void inBox(const kite::Rect& box, std::vector<int>& out) override;
    void inDisc(const kite::Vec2& centre, float radiusSquared, std::vector<int>& out) override;
    void inBand(Band band, float line, float halfWidth, std::vector<int>& out) override;

    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    // Whether the list given last has been binned.
    bool isBinned() const { return m_binned; }

private:
    struct CellRange {
        int column0, column1, row0, row1;
    };

    // The cell of a coordinate, clamped to the grid (NaN goes to the first cell). Monotonic, so
    // a point between two bounds lies in a cell between theirs.
    int columnOf(double x) const;
    int rowOf(double y) const;
    // The cells of the bounds, widened by a margin that covers the rounding of the tests.
    CellRange cellsAround(double minX, double maxX, double minY, double maxY) const;
    void gather();
    void bin();
    // The bullets of `range` (binned) or of the whole list that `holds(x, y)` accepts, in list order.
    template <class Holds> void collectCells(const CellRange& range, Holds holds, std::vector<int>& out);
    template <class Holds> void collectAll(Holds holds, std::vector<int>& out);

    kite::Rect m_area;
    double m_inverseCell = 1.0 / kCellSize;
    int m_columns = 1;
    int m_rows = 1;

    const kite::Vector<Bullet*>* m_bullets = nullptr; // Valid until the next `assign`.
    bool m_gathered = false;
    bool m_binned = false;
    std::vector<float> m_x; // By list position.
    std::vector<float> m_y;
    // Per cell (rows of columns), the list position of its first bullet and, per bullet, the
    // next one of its cell, in list order; -1 ends a chain.
    std::vector<int> m_cellHead;
    std::vector<int> m_next;
};
