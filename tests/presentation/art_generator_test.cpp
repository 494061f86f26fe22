/*
 * Measures generated pictures by their pixels: how much of an image is covered, its mean colour,
 * and how many images stay different once shrunk and coarsened. Each test asks ArtGenerator for
 * plain ArgbImage values by index and pixel size, so no state passes from one test to another. The
 * two tile picture tests stop at once when the emoji font is missing. The last test pastes all the
 * art onto one sheet, tolerates empty tile pictures, and asserts only that the PNG was saved.
 */
#include "presentation/art/art_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "presentation/art/emoji_pictures.h"

namespace pf {
namespace {

// Lays pictures out on a grey sheet so the whole art set can be looked at in one image.
class ContactSheet {
  public:
    ContactSheet(int width, int height) : sheet(width, height) {
        // The fill is opaque, so see-through edges and glows show up blended against grey.
        std::fill(sheet.pixels.begin(), sheet.pixels.end(), 0xFF8A94A6u);
    }
    // Places the image at the cursor and moves the cursor right, starting a new row first if the
    // right edge would pass the sheet. With a 1400 wide sheet and 52 wide images at gap 2, x goes
    // 8, 62, 116 and so on; the 25th lands at 1304, and the 26th would end at 1410, so it wraps. A
    // wrapped row starts at x = gap, not at 8. Only the width is checked, so the caller must
    // choose a sheet that is tall enough.
    void Add(const ArgbImage& img, int gap = 8) {
        if (x + img.width > sheet.width) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        sheet.BlendOver(img, x, y);
        x += img.width + gap;
        // Keeps the tallest image of the row, so the next row clears it even when heights are
        // mixed.
        rowHeight = std::max(rowHeight, img.height);
    }
    // Ends the row early. Called on an empty row it still moves down by 8.
    void NewRow() {
        x = 8;
        y += rowHeight + 8;
        rowHeight = 0;
    }
    ArgbImage sheet;
    // The top left corner of the next image, and the greatest height placed in the current row so
    // far.
    int x = 8, y = 8, rowHeight = 0;
};

// Number of distinct pictures, comparing them at a coarse size so near-duplicates count once.
std::size_t DistinctPictures(const std::vector<ArgbImage>& pictures) {
    // Each key is the 64 pixels of an 8 by 8 copy, so pictures of any original size can be
    // compared.
    std::set<std::vector<uint32_t>> seen;
    for (const auto& p : pictures) {
        ArgbImage small = p.Resized(8, 8);
        // Keeps the upper four bits of each channel, alpha included. 0x80 and 0x8F become equal,
        // but 0x7F and 0x80 stay apart, so two close pictures on either side of a step still count
        // as two.
        for (auto& px : small.pixels) px &= 0xF0F0F0F0u;
        seen.insert(small.pixels);
    }
    return seen.size();
}

TEST(ArtGenerator, TilePacksHoldEnoughDistinctDrawnPictures) {
    ASSERT_TRUE(EmojiPictures::Available()) << "the colour emoji font is needed for tile pictures";
    const auto& sets = ArtGenerator::TilePictureSets();
    ASSERT_GE(sets.size(), 6u);
    for (std::size_t pack = 0; pack < sets.size(); ++pack) {
        // Adds the pack's name to any failure reported in this pass of the loop.
        SCOPED_TRACE(sets[pack].name);
        ASSERT_GE(sets[pack].emoji.size(), 20u);
        std::vector<ArgbImage> pictures;
        for (std::size_t id = 0; id < sets[pack].emoji.size(); ++id) {
            ArgbImage img = ArtGenerator::TilePicture(int(pack), int(id), 48);
            // ASSERT ends the whole test here, so later packs are not looked at once one picture
            // is undrawn.
            ASSERT_EQ(img.width, 48) << "picture " << id << " (" << sets[pack].emoji[id] << ") not drawn";
            // A colour glyph, not an empty box or a tofu outline.
            EXPECT_GT(img.Coverage(), 0.2f) << sets[pack].emoji[id];
            pictures.push_back(std::move(img));
        }
        // A smaller count means that at least two pictures of the pack look alike at the coarse
        // size.
        EXPECT_EQ(DistinctPictures(pictures), pictures.size());
    }
}

// Mean colour of the drawn pixels, weighted by alpha.
Color MeanColour(const ArgbImage& img) {
    double r = 0, g = 0, b = 0, a = 0;
    for (uint32_t p : img.pixels) {
        // Alpha is the weight: an opaque pixel counts as 1, one with alpha 51 as 0.2, and a clear
        // one not at all, so the empty area around a glyph does not darken the mean.
        double w = double(p >> 24) / 255.0;
        r += w * double((p >> 16) & 255);
        g += w * double((p >> 8) & 255);
        b += w * double(p & 255);
        a += w;
    }
    // A fully transparent image has no weight to divide by.
    if (a <= 0) return Color::Clear();
    // Dividing by the summed weight gives a mean in 0 to 255, and the second division brings it to
    // 0 to 1. A lone opaque pixel with red 204 yields 0.8.
    return {float(r / a / 255), float(g / a / 255), float(b / a / 255), 1};
}

// Early levels deal only the first few pictures of a pack: those must differ at a glance, by colour.
TEST(ArtGenerator, FirstPicturesOfEveryPackDifferInColour) {
    ASSERT_TRUE(EmojiPictures::Available());
    for (int pack = 0; pack < int(ArtGenerator::TilePictureSets().size()); ++pack) {
        std::vector<Color> means;
        // Reads ids 0 to 5, so every pack must hold at least six pictures.
        for (int id = 0; id < 6; ++id) means.push_back(MeanColour(ArtGenerator::TilePicture(pack, id, 32)));
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j) {
                float dr = means[i].r - means[j].r, dg = means[i].g - means[j].g,
                      db = means[i].b - means[j].b;
                // Straight line distance in RGB, checked for all 15 pairs. A gap of 0.07 in each
                // channel gives about 0.121 and just passes; a gap in one channel alone has to
                // exceed 0.12, about 31 of 255 levels.
                EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 0.12f)
                    << ArtGenerator::TilePictureSets()[std::size_t(pack)].name << ": pictures " << i
                    << " and " << j;
            }
    }
}

TEST(ArtGenerator, ThemesIncludeTheDefaultAndDiffer) {
    const auto& themes = ArtGenerator::Themes();
    ASSERT_GE(themes.size(), 6u);
    std::set<std::string> ids;
    for (const auto& t : themes) ids.insert(t.id);
    // The set drops repeats, so equal sizes prove that no two themes share an id.
    EXPECT_EQ(ids.size(), themes.size());
    EXPECT_TRUE(ids.count("theme_11"));
    std::vector<ArgbImage> backs;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        ArgbImage bg = ArtGenerator::Background(int(i), 90, 160);
        EXPECT_FLOAT_EQ(bg.Coverage(254), 1.f) << "backgrounds are opaque";
        backs.push_back(std::move(bg));
    }
    EXPECT_EQ(DistinctPictures(backs), backs.size());
}

// Writes the whole art set to one PNG (in the working directory, or PF_ART_SHEET) for a look by eye.
TEST(ArtGenerator, ContactSheet) {
    // The size has to hold every row below, since the sheet does not grow.
    ContactSheet cs(1400, 1700);
    for (auto st : {TileBackState::Normal, TileBackState::Selected, TileBackState::Hint}) {
        ArgbImage back = ArtGenerator::TileBack(st, 128);
        ArgbImage pic = ArtGenerator::TilePicture(0, 0, 80);
        // Without a drawn picture the bare tile back is still added. The 24 is (128 - 80) / 2,
        // which centres the picture sideways; the smaller tiles below use (52 - 34) / 2 = 9 in the
        // same way.
        if (!pic.Empty()) back.BlendOver(pic, 24, 20);
        cs.Add(back);
    }
    for (int pack = 0; pack < int(ArtGenerator::TilePictureSets().size()); ++pack) {
        cs.NewRow();
        for (int id = 0; id < int(ArtGenerator::TilePictureSets()[std::size_t(pack)].emoji.size()); ++id) {
            ArgbImage back = ArtGenerator::TileBack(TileBackState::Normal, 52);
            ArgbImage pic = ArtGenerator::TilePicture(pack, id, 34);
            if (!pic.Empty()) back.BlendOver(pic, 9, 7);
            cs.Add(back, 2);
        }
    }
    cs.NewRow();
    for (int t = 0; t < int(ArtGenerator::Themes().size()); ++t)
        cs.Add(ArtGenerator::Background(t, 135, 240));
    cs.NewRow();
    for (int t = 0; t < int(ArtGenerator::Themes().size()); ++t) cs.Add(ArtGenerator::ThemeIcon(t, 98, 120));
    cs.NewRow();
    cs.Add(ArtGenerator::Star(true));
    cs.Add(ArtGenerator::Star(false));
    cs.Add(ArtGenerator::Coin());
    cs.Add(ArtGenerator::GoldPig(160));
    cs.Add(ArtGenerator::Bomb());
    cs.Add(ArtGenerator::Hammer());
    for (auto b : {BoosterArt::FindMatch, BoosterArt::Shuffle, BoosterArt::SwapTex})
        cs.Add(ArtGenerator::Booster(b));
    cs.Add(ArtGenerator::PointerHand());
    cs.NewRow();
    for (auto p :
         {PanelStyle::Popup, PanelStyle::Inset, PanelStyle::Dark, PanelStyle::Header, PanelStyle::Frame})
        cs.Add(ArtGenerator::Panel(p));
    for (auto b : {ButtonColor::Green, ButtonColor::Blue, ButtonColor::Orange, ButtonColor::Red,
                   ButtonColor::Purple, ButtonColor::Grey})
        cs.Add(ArtGenerator::Button(b));
    cs.NewRow();
    cs.Add(ArtGenerator::BarTrack());
    for (auto b : {BarStyle::Time, BarStyle::Star, BarStyle::Progress})
        cs.Add(ArtGenerator::BarFill(b, 300, 40));
    cs.Add(ArtGenerator::Glow());
    cs.Add(ArtGenerator::Sparkle());
    cs.Add(ArtGenerator::LineSegment());
    cs.Add(ArtGenerator::Dot());
    cs.NewRow();
    // Walks the enum by number, so its values must run from 0 without gaps and Video must stay the
    // last one; an icon placed after it would not reach the sheet.
    for (int i = 0; i <= int(IconArt::Video); ++i) {
        ArgbImage icon = ArtGenerator::Icon(IconArt(i), 80);
        // The button is brought to a fixed 96 by 96 so that the 80 pixel icon at x = 8 leaves the
        // same margin on both sides.
        ArgbImage btn = ArtGenerator::Button(ButtonColor::Blue).Resized(96, 96);
        btn.BlendOver(icon, 8, 4);
        cs.Add(btn);
    }
    const char* env = std::getenv("PF_ART_SHEET");
    // A variable that is set but empty counts as unset.
    std::string path = env && *env ? env : "art_contact_sheet.png";
    EXPECT_TRUE(cs.sheet.SavePng(path));
}

}  // namespace
}  // namespace pf
