/*
 * Maps a difficulty level to a fixed table of piece indices.
 */
#include "minigame/starting_layout.h"

namespace pf {
namespace {
constexpr int kEasy[] = {0, 2, 5, 4, 1, 7, 3, 6, 8};
constexpr int kNormal[] = {4, 0, 1, 2, 8, 6, 7, 11, 12, 5, 14, 10, 13, 9, 15, 3};
constexpr int kHard[] = {5,  2,  3,  4,  9,  10, 1,  12, 7,  8,  15, 6, 13,
                         14, 19, 20, 11, 22, 17, 18, 21, 16, 23, 24, 0};
}  // namespace

// The spans point into the constant tables above, so a returned layout stays valid for the whole
// run and copying it is cheap.
StartingLayout StartingLayoutFor(int level) {
    switch (level) {
        case 1:
            return {3, kEasy};
        case 2:
            return {4, kNormal};
        case 3:
            return {5, kHard};
        default:
            return {};
    }
}

}  // namespace pf
