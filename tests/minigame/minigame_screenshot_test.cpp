#include <gtest/gtest.h>

#include <filesystem>

#include "autoplay/puzzle_solutions.h"
#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "minigame_scene_fixture.h"

namespace pf {
namespace {

// Drawn by the software renderer; the pictures land in "minigame_screenshots/" of the working folder
// (kept by CI as artifacts). The checks are for sanity, not pixel goldens: the frame is drawn, the
// picture pieces show on the board, and the win panel covers the middle of the screen.
class MinigameScreenshotTest : public testing::MinigameSceneTest {
  protected:
    void SetUp() override {
        Open(RenderMode::Software);
        std::filesystem::create_directories("minigame_screenshots");
    }

    Graphics& G() { return engine->GetGraphics(); }

    void Save(const std::string& name) {
        Step();  // draw the current state
        ASSERT_TRUE(G().SaveScreenshot("minigame_screenshots/" + name + ".png")) << name;
    }

    static int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 12) {
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
        return true;
    }

    // The screen pixel of a cell's centre.
    Vec2 CellOnScreen(int r, int c) {
        GameObject* area = engine->FindObject(CellName(r, c));
        GameObject* anchor = Manager()->checkpointMatrix[r][c].Get();
        Vec3 world = area ? area->transform.Position() : anchor->transform.Position();
        return Camera::Main()->WorldToScreenPoint(world);
    }

    // Distinct colours among the centres of the cells that hold a picture piece.
    int DistinctPieceColours(int size) {
        std::vector<uint32_t> seen;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                if (r == Manager()->rowBlank && c == Manager()->colBlank) continue;
                Vec2 p = CellOnScreen(r, c);
                uint32_t px = G().ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
                bool known = false;
                for (uint32_t s : seen) known = known || Near(s, px, 4);
                if (!known) seen.push_back(px);
            }
        return static_cast<int>(seen.size());
    }
};

TEST_F(MinigameScreenshotTest, EachDifficultyAtTheStartAndTheWin) {
    ASSERT_TRUE(G().Draws());
    Save("minigame_choice");
    const uint32_t corner = G().ReadPixel(5, 5);

    struct Shot {
        int level, size;
        const char* name;
    };
    for (const Shot& shot : {Shot{1, 3, "minigame_easy_start"}, Shot{2, 4, "minigame_normal_start"},
                             Shot{3, 5, "minigame_hard_start"}}) {
        SCOPED_TRACE(shot.name);
        Open(RenderMode::Software);
        Choose(shot.level);
        Save(shot.name);
        // The pieces are drawn: the cells show many different parts of the picture, and the gap does
        // not look like a piece.
        EXPECT_GE(DistinctPieceColours(shot.size), shot.size * shot.size / 2);
        Vec2 gap = CellOnScreen(Manager()->rowBlank, Manager()->colBlank);
        uint32_t gapPixel = G().ReadPixel(static_cast<int>(gap.x), static_cast<int>(gap.y));
        EXPECT_FALSE(Near(gapPixel, corner));
        EXPECT_LT(Channel(gapPixel, 16) + Channel(gapPixel, 8), 2 * 160)
            << std::hex << gapPixel;  // a dark hole
    }

    Open(RenderMode::Software);
    Choose(1);
    Tap("StartButton");
    for (auto [r, c] : PuzzleSolutionFor(1)) TapCell(r, c);
    Step(2);
    ASSERT_TRUE(Shown("Win"));
    Save("minigame_win");
    // The win panel's light body covers the board beside the finished picture.
    Size2 screen = G().ScreenSize();
    uint32_t panel = G().ReadPixel(screen.w / 2 - screen.w / 3, screen.h / 2);
    for (int shift : {0, 8, 16}) EXPECT_GT(Channel(panel, shift), 220) << std::hex << panel;

    Open(RenderMode::Software);
    Choose(2);
    Manager()->duration = 3;
    Tap("StartButton");
    TapCell(0, 0);
    Save("minigame_normal_running");
    Step(60 * 3);
    ASSERT_TRUE(Shown("Lose"));
    Save("minigame_lose");
}

}  // namespace
}  // namespace pf
