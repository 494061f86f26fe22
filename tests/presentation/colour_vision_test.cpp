#include "presentation/art/colour_vision.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "presentation/art/art_generator.h"
#include "presentation/art/emoji_pictures.h"

namespace pf {
namespace {

using ColourVision::View;

constexpr uint32_t kTileFace = 0xF6EEDD;
constexpr int kCell = 48;

// A disc of one colour in the middle of an otherwise clear cell.
ArgbImage Disc(uint32_t rgb, float radius = 0.35f) {
    ArgbImage img(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            float dx = float(x) + 0.5f - kCell / 2.f, dy = float(y) + 0.5f - kCell / 2.f;
            if (std::sqrt(dx * dx + dy * dy) < radius * kCell) img.pixels[std::size_t(y * kCell + x)] = 0xFF000000u | rgb;
        }
    return img;
}

uint32_t ToSrgb(ColourVision::Linear c) {
    auto enc = [](float v) {
        v = std::clamp(v, 0.f, 1.f);
        float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
        return uint32_t(std::lround(s * 255.f));
    };
    return (enc(c.r) << 16) | (enc(c.g) << 8) | enc(c.b);
}

// Two colours a dichromat of that kind cannot tell apart: a grey, and the grey moved along the
// direction the simulation throws away (found from the simulated images of the three primaries).
std::pair<uint32_t, uint32_t> ConfusionPair(View view) {
    auto sim = [&](ColourVision::Linear c) { return ColourVision::Simulate(c, view); };
    const ColourVision::Linear r = sim({1, 0, 0}), g = sim({0, 1, 0}), b = sim({0, 0, 1});
    // The direction the 3x3 map (columns r, g, b) nearly throws away: of the cross products of two
    // of its rows, the one it maps shortest.
    const float m[3][3] = {{r.r, g.r, b.r}, {r.g, g.g, b.g}, {r.b, g.b, b.b}};
    auto cross = [&](int i, int j) {
        return std::array<float, 3>{m[i][1] * m[j][2] - m[i][2] * m[j][1], m[i][2] * m[j][0] - m[i][0] * m[j][2],
                                    m[i][0] * m[j][1] - m[i][1] * m[j][0]};
    };
    auto residual = [&](const std::array<float, 3>& v) {
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        float worst = 0;
        for (const auto& row : m) worst = std::max(worst, std::fabs(row[0] * v[0] + row[1] * v[1] + row[2] * v[2]) / l);
        return worst;
    };
    std::array<float, 3> n = cross(0, 1);
    for (auto candidate : {cross(0, 2), cross(1, 2)})
        if (residual(candidate) < residual(n)) n = candidate;
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float k = 0.2f / std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])}) * (len > 0 ? 1.f : 0.f);
    const ColourVision::Linear grey{0.3f, 0.3f, 0.3f};
    const ColourVision::Linear moved{grey.r + n[0] * k, grey.g + n[1] * k, grey.b + n[2] * k};
    return {ToSrgb(grey), ToSrgb(moved)};
}

TEST(ColourVision, TheMeasureSeesWhatEachKindOfVisionLoses) {
    const ArgbImage disc = Disc(0x3080D0);
    for (View view : ColourVision::kViews)
        EXPECT_FLOAT_EQ(ColourVision::Distance(disc, disc, kTileFace, view), 0.f) << ColourVision::ViewName(view);

    // A confusion pair collapses for its own kind of dichromacy and stays apart in normal vision.
    for (View view : {View::Protanopia, View::Deuteranopia, View::Tritanopia}) {
        SCOPED_TRACE(ColourVision::ViewName(view));
        auto [a, b] = ConfusionPair(view);
        const ArgbImage da = Disc(a), db = Disc(b);
        const float seen = ColourVision::Distance(da, db, kTileFace, view);
        const float normal = ColourVision::Distance(da, db, kTileFace, View::Normal);
        EXPECT_GT(normal, 5.f);
        // The tritan matrix is not quite of rank two: a fifth of the difference is left.
        EXPECT_LT(seen, normal * (view == View::Tritanopia ? 0.25f : 0.1f));
    }
    // Greyscale keeps lightness only: two hues of one luminance look alike, two lightnesses do not.
    const ArgbImage red = Disc(0xFF0000), grey = Disc(ToSrgb({0.2126f, 0.2126f, 0.2126f}));
    EXPECT_LT(ColourVision::Distance(red, grey, kTileFace, View::Greyscale), 0.5f);
    EXPECT_GT(ColourVision::Distance(red, grey, kTileFace, View::Normal), 10.f);
    EXPECT_GT(ColourVision::Distance(Disc(0x202020), Disc(0xC0C0C0), kTileFace, View::Greyscale), 10.f);
    // The outline measure ignores colour, forgives a pixel and sees a different edge.
    EXPECT_FLOAT_EQ(ColourVision::OutlineDifference(Disc(0xFF0000), Disc(0x00FF00)), 0.f);
    EXPECT_LT(ColourVision::OutlineDifference(Disc(0xFF0000, 0.35f), Disc(0xFF0000, 0.34f)), 0.1f);
    EXPECT_GT(ColourVision::OutlineDifference(Disc(0xFF0000, 0.35f), Disc(0xFF0000, 0.2f)), 0.9f);
}

// Every pack measured under every view; the colour-safe pack must keep every two of its pictures
// apart under all of them with room to spare (greyscale is lightness alone), and every two of them
// must differ in outline.
TEST(ColourVision, TheColourSafePackKeepsEveryTwoPicturesApartUnderEveryView) {
    // A mean difference of 8 over the cell is two pictures a player tells apart at a glance; the
    // colour-safe pack is held to a quarter more than that.
    constexpr float kApart = 8.f, kMargin = 1.25f;
    const int safe = ArtGenerator::ColourSafePackIndex();
    std::printf("%-14s", "closest pair");
    for (View view : ColourVision::kViews) std::printf(" %13s", ColourVision::ViewName(view).c_str());
    std::printf("\n");
    for (int pack = 0; pack < ArtGenerator::TilePackCount(); ++pack) {
        if (pack != safe && !EmojiPictures::Available()) continue;
        std::vector<ArgbImage> pictures;
        for (int id = 0; id < ArtGenerator::TilePackSize(pack); ++id)
            pictures.push_back(ArtGenerator::TilePicture(pack, id, kCell));
        std::printf("%-14s", ArtGenerator::TilePackName(pack).c_str());
        for (View view : ColourVision::kViews) {
            const auto closest = ColourVision::ClosestPair(pictures, kTileFace, view);
            std::printf(" %5.1f (%2d,%2d)", double(closest.distance), closest.first, closest.second);
            if (pack == safe) {
                EXPECT_GE(closest.distance, kApart * kMargin)
                    << ColourVision::ViewName(view) << ": " << ArtGenerator::ColourSafePictureName(closest.first)
                    << " and " << ArtGenerator::ColourSafePictureName(closest.second);
            }
        }
        std::printf("\n");
    }
    std::vector<ArgbImage> safePictures;
    for (int id = 0; id < ArtGenerator::ColourSafePictureCount(); ++id)
        safePictures.push_back(ArtGenerator::ColourSafePicture(id, kCell));
    ASSERT_GE(safePictures.size(), 20u) << "as many pictures as the other packs";
    for (std::size_t i = 0; i < safePictures.size(); ++i)
        for (std::size_t j = i + 1; j < safePictures.size(); ++j)
            EXPECT_GT(ColourVision::OutlineDifference(safePictures[i], safePictures[j]), 0.18f)
                << ArtGenerator::ColourSafePictureName(int(i)) << " and " << ArtGenerator::ColourSafePictureName(int(j));
}

}  // namespace
}  // namespace pf
