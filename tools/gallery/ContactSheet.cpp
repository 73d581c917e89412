// contact_sheet: lays PNG pages side by side, four to a row, into one PNG.
#include "kite/Image.h"
#include "kite/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Loads every page into memory first, takes the largest width and the largest height among them as
// one common cell, and copies the pages into a zeroed buffer that is written last. A page that
// fails to load ends the run with 1 before any output is written; too few arguments give 2.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png PAGE.png...\n");
        return 2;
    }
    constexpr int kColumns = 4;
    std::vector<kite::FrameCapture> pages;
    for (int i = 2; i < argc; ++i) {
        kite::FrameCapture page;
        std::string error;
        if (!kite::readPNG(argv[i], &page, &error)) {
            std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
            return 1;
        }
        pages.push_back(std::move(page));
    }
    int cellW = 0, cellH = 0;
    for (const kite::FrameCapture& page : pages) {
        cellW = std::max(cellW, page.width);
        cellH = std::max(cellH, page.height);
    }
    int columns = std::min(kColumns, static_cast<int>(pages.size()));
    // Rounds up so that a part-filled last row counts: 5 pages give (5 + 3) / 4 = 2 rows.
    int rows = (static_cast<int>(pages.size()) + kColumns - 1) / kColumns;
    int width = columns * cellW, height = rows * cellH;
    // Four zero bytes a pixel, so the part of a cell that a smaller page does not cover stays
    // blank.
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 0);
    for (size_t p = 0; p < pages.size(); ++p) {
        // Index 5 lands in column 1 of row 1, at (cellW, cellH); pages sit at the top left of
        // their cells.
        int x0 = static_cast<int>(p % kColumns) * cellW, y0 = static_cast<int>(p / kColumns) * cellH;
        for (int y = 0; y < pages[p].height; ++y)
            std::memcpy(&sheet[(static_cast<size_t>(y0 + y) * width + x0) * 4],
                        &pages[p].pixels[static_cast<size_t>(y) * pages[p].width * 4],
                        static_cast<size_t>(pages[p].width) * 4);
    }
    std::string error;
    if (!kite::writePNG(argv[1], width, height, sheet.data(), &error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("contact_sheet: %s (%zu pages)\n", argv[1], pages.size());
    return 0;
}
