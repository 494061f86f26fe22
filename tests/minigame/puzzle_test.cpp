/*
 * Gives a Puzzle a container, a box template and sixteen sprites, lets one frame run, then
 * compares each child of the container with the number, place and sprite worked out from its
 * index.
 */
#include "minigame/puzzle.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "minigame/number_box.h"
#include "minigame_fixture.h"

namespace pf {
namespace {

class PuzzleTest : public ::testing::Test, public testing::EngineFixture {};

TEST_F(PuzzleTest, LaysOutSixteenNumberedBoxesFromTheTopRowDown) {
    GameObject* container = GameObject::Create("Boxes");
    GameObject* owner = GameObject::Create("Puzzle");
    auto* puzzle = owner->AddComponent<Puzzle>();
    puzzle->parent = container;
    puzzle->boxTemplate = Prefab{"Box", [](GameObject& g) {
                                     g.AddComponent<SpriteRenderer>();
                                     g.AddComponent<NumberBox>();
                                 }};
    auto texture = std::make_shared<Texture>(64, 64);
    for (auto& s : puzzle->sprites) s = Sprite::Create(texture);
    // The fields above have to be set before this frame, because the boxes are expected to exist
    // right after it.
    Frame();

    ASSERT_EQ(container->Children().size(), 16u);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        GameObject* box = container->Children()[n - 1].get();
        auto* number = box->GetComponent<NumberBox>();
        ASSERT_NE(number, nullptr);
        // Boxes go four to a row, two units apart, with y falling: n = 6 gives x = (5 % 4) * 2 = 2
        // and y = 3 - (5 / 4) * 2 = 1.
        int expectedX = ((n - 1) % 4) * 2;
        int expectedY = 3 - ((n - 1) / 4) * 2;
        EXPECT_EQ(box->name, "Box");
        EXPECT_EQ(number->index, n);
        EXPECT_EQ(number->x, expectedX);
        EXPECT_EQ(number->y, expectedY);
        EXPECT_EQ(box->transform.localPosition, Vec3(expectedX, expectedY, 0));
        EXPECT_EQ(box->GetComponent<SpriteRenderer>()->sprite, puzzle->sprites[n - 1]);
    }
    for (auto& row : puzzle->boxes)
        for (auto& b : row) EXPECT_FALSE(b);

    auto* first = container->Children()[0]->GetComponent<NumberBox>();
    first->UpdatePosition(5, -1);
    EXPECT_EQ(first->transform().localPosition, Vec3(5, -1, 0));
}

}  // namespace
}  // namespace pf
