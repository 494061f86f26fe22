// Draws one tile pack to a single PNG: its pictures in pack order, left to right and top to bottom,
// each in a square cell of a fixed size on a plain background; prints the cell size. With
// --distances it also prints, for every pack, the closest two pictures under each kind of colour
// vision (the measure the colour-safe pack is checked with).
//
// With --view the sheet is drawn as a player with that vision sees it (protanopia, deuteranopia,
// tritanopia, greyscale).
//
//   tile_sheet --pack INDEX --out FILE.png [--cell PIXELS] [--columns N] [--view NAME] [--distances]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "presentation/art/art_generator.h"
#include "presentation/art/colour_vision.h"

using namespace pf;

namespace {

// The tile face colour: the background a picture is really seen on.
constexpr uint32_t kTileFace = 0xF6EEDD;
// The measure's cell: about a tile's picture on a phone.
constexpr int kMeasureCell = 48;

uint8_t Encode(float v) {
    v = std::clamp(v, 0.f, 1.f);
    const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
    return uint8_t(std::lround(s * 255.f));
}

void SimulateSheet(ArgbImage& sheet, ColourVision::View view) {
    for (uint32_t& px : sheet.pixels) {
        const auto c = ColourVision::Simulate(ColourVision::ToLinear(px & 0xFFFFFFu), view);
        px = (px & 0xFF000000u) | (uint32_t(Encode(c.r)) << 16) | (uint32_t(Encode(c.g)) << 8) | Encode(c.b);
    }
}

void PrintDistances() {
    std::printf("%-14s", "pack");
    for (auto view : ColourVision::kViews) std::printf(" %13s", ColourVision::ViewName(view).c_str());
    std::printf("\n");
    for (int pack = 0; pack < ArtGenerator::TilePackCount(); ++pack) {
        std::vector<ArgbImage> pictures;
        for (int id = 0; id < ArtGenerator::TilePackSize(pack); ++id)
            pictures.push_back(ArtGenerator::TilePicture(pack, id, kMeasureCell));
        std::printf("%-14s", ArtGenerator::TilePackName(pack).c_str());
        for (auto view : ColourVision::kViews) {
            const auto closest = ColourVision::ClosestPair(pictures, kTileFace, view);
            std::printf(" %5.1f (%2d,%2d)", double(closest.distance), closest.first, closest.second);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a tile pack to one PNG sheet"};
    int pack = 0, cell = 96, columns = 6;
    std::string out;
    bool distances = false;
    std::string viewName = "normal";
    app.add_option("--pack", pack, "pack index (" + std::to_string(ArtGenerator::TilePackCount() - 1) +
                                       " is the colour-safe pack)");
    app.add_option("--out", out, "PNG file to write");
    app.add_option("--cell", cell, "cell size in pixels")->check(CLI::Range(16, 512));
    app.add_option("--columns", columns, "cells per row")->check(CLI::Range(1, 64));
    app.add_option("--view", viewName, "draw the sheet as seen with: normal, protanopia, deuteranopia, tritanopia, greyscale");
    app.add_flag("--distances", distances, "print the closest pictures of every pack under each vision");
    CLI11_PARSE(app, argc, argv);
    Log::SetStderr(false);

    if (out.empty() && !distances) {
        std::fprintf(stderr, "tile_sheet: give --out FILE.png (or --distances)\n");
        return 2;
    }
    const ColourVision::View* view = nullptr;
    for (const auto& v : ColourVision::kViews)
        if (ColourVision::ViewName(v) == viewName) view = &v;
    if (!view) {
        std::fprintf(stderr, "tile_sheet: no view \"%s\"\n", viewName.c_str());
        return 2;
    }
    if (pack < 0 || pack >= ArtGenerator::TilePackCount()) {
        std::fprintf(stderr, "tile_sheet: no pack %d (there are %d, from 0)\n", pack, ArtGenerator::TilePackCount());
        return 2;
    }
    if (!out.empty()) {
        const int count = ArtGenerator::TilePackSize(pack);
        const int rows = (count + columns - 1) / columns;
        ArgbImage sheet(columns * cell, rows * cell);
        for (auto& px : sheet.pixels) px = 0xFF000000u | kTileFace;
        // The picture takes the share of the cell it takes on a tile, centred.
        const int picture = cell * 7 / 10, inset = (cell - picture) / 2;
        int missing = 0;
        for (int id = 0; id < count; ++id) {
            const ArgbImage img = ArtGenerator::TilePicture(pack, id, picture);
            if (img.Empty()) {
                ++missing;
                continue;
            }
            sheet.BlendOver(img, (id % columns) * cell + inset, (id / columns) * cell + inset);
        }
        if (*view != ColourVision::View::Normal) SimulateSheet(sheet, *view);
        std::error_code ec;
        if (auto parent = std::filesystem::path(out).parent_path(); !parent.empty())
            std::filesystem::create_directories(parent, ec);
        if (!sheet.SavePng(out)) {
            std::fprintf(stderr, "tile_sheet: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("%s: pack %d \"%s\", %d pictures, %d x %d cells\n", out.c_str(), pack,
                    ArtGenerator::TilePackName(pack).c_str(), count, columns, rows);
        std::printf("cell size: %d px\n", cell);
        if (missing > 0) {
            std::fprintf(stderr, "tile_sheet: %d pictures could not be drawn\n", missing);
            return 1;
        }
    }
    if (distances) PrintDistances();
    return 0;
}
