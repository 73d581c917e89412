// The skyline is the top edge of everything placed so far, as segments across the page;
// each rectangle (tallest first) goes where its top would be lowest, leftmost on a tie.
#include "RectPacker.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace pipeline {

namespace {

struct Segment {
    int x;
    int y;
    int width;
};

// The height a rectangle `width` wide would rest at when its left edge is at segment `i`,
// or -1 if it would stick out of the page on the right.
int restingHeight(const std::vector<Segment>& skyline, size_t i, int width, int pageWidth) {
    if (skyline[i].x + width > pageWidth)
        return -1;
    int y = 0;
    int remaining = width;
    for (size_t j = i; remaining > 0 && j < skyline.size(); ++j) {
        y = std::max(y, skyline[j].y);
        remaining -= skyline[j].width;
    }
    return y;
}

void raise(std::vector<Segment>& skyline, size_t i, int width, int top) {
    int x = skyline[i].x;
    int right = x + width;
    skyline.insert(skyline.begin() + static_cast<long>(i), Segment{x, top, width});
    // Cut back or drop the segments now covered by the new one.
    size_t j = i + 1;
    while (j < skyline.size() && skyline[j].x < right) {
        int end = skyline[j].x + skyline[j].width;
        if (end <= right) {
            skyline.erase(skyline.begin() + static_cast<long>(j));
            continue;
        }
        skyline[j].width = end - right;
        skyline[j].x = right;
        break;
    }
    // Neighbours at the same height become one segment.
    for (size_t k = 0; k + 1 < skyline.size();) {
        if (skyline[k].y == skyline[k + 1].y) {
            skyline[k].width += skyline[k + 1].width;
            skyline.erase(skyline.begin() + static_cast<long>(k + 1));
        } else {
            ++k;
        }
    }
}

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

bool RectPacker::pack(const std::vector<PackSize>& sizes, int width, int height,
                      std::vector<PackPlace>& places) {
    places.assign(sizes.size(), PackPlace{});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height)
            return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    std::vector<Segment> skyline{{0, 0, width}};
    for (size_t index : order) {
        const PackSize& size = sizes[index];
        if (size.width <= 0 || size.height <= 0)
            continue;
        size_t best = skyline.size();
        int bestY = 0;
        for (size_t i = 0; i < skyline.size(); ++i) {
            int y = restingHeight(skyline, i, size.width, width);
            if (y < 0 || y + size.height > height)
                continue;
            if (best == skyline.size() || y < bestY) {
                best = i;
                bestY = y;
            }
        }
        if (best == skyline.size())
            return false;
        places[index] = PackPlace{skyline[best].x, bestY};
        raise(skyline, best, size.width, bestY + size.height);
    }
    return true;
}

bool RectPacker::packSmallest(const std::vector<PackSize>& sizes, int maxSide, PackedPage& page) {
    long area = 0;
    int widest = 1;
    int tallest = 1;
    for (const PackSize& size : sizes) {
        area += static_cast<long>(size.width) * size.height;
        widest = std::max(widest, size.width);
        tallest = std::max(tallest, size.height);
    }
    std::vector<PackSize> candidates;
    for (int w = 1; w <= maxSide && isPowerOfTwo(w); w *= 2)
        for (int h = 1; h <= maxSide; h *= 2)
            if (w >= widest && h >= tallest && static_cast<long>(w) * h >= area)
                candidates.push_back(PackSize{w, h});
    std::stable_sort(candidates.begin(), candidates.end(), [](const PackSize& a, const PackSize& b) {
        long areaA = static_cast<long>(a.width) * a.height;
        long areaB = static_cast<long>(b.width) * b.height;
        if (areaA != areaB)
            return areaA < areaB;
        int skewA = std::abs(a.width - a.height);
        int skewB = std::abs(b.width - b.height);
        if (skewA != skewB)
            return skewA < skewB;
        return a.width > b.width;
    });
    for (const PackSize& candidate : candidates) {
        if (pack(sizes, candidate.width, candidate.height, page.places)) {
            page.width = candidate.width;
            page.height = candidate.height;
            return true;
        }
    }
    return false;
}

} // namespace pipeline
