// Draws one tile pack to a single PNG: its pictures in pack order, left to right and top to bottom,
// each in a square cell of a fixed size on a plain background; prints the cell size. With
// --distances it also prints, for every pack, the closest two pictures under each kind of colour
// vision (the measure the colour-safe pack is checked with).
//
//   tile_sheet --pack INDEX --out FILE.png [--cell PIXELS] [--columns N] [--distances]
#include <CLI/CLI.hpp>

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
    app.add_option("--pack", pack, "pack index (" + std::to_string(ArtGenerator::TilePackCount() - 1) +
                                       " is the colour-safe pack)");
    app.add_option("--out", out, "PNG file to write");
    app.add_option("--cell", cell, "cell size in pixels")->check(CLI::Range(16, 512));
    app.add_option("--columns", columns, "cells per row")->check(CLI::Range(1, 64));
    app.add_flag("--distances", distances, "print the closest pictures of every pack under each vision");
    CLI11_PARSE(app, argc, argv);
    Log::SetStderr(false);

    if (out.empty() && !distances) {
        std::fprintf(stderr, "tile_sheet: give --out FILE.png (or --distances)\n");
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
