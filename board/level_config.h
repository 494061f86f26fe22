#pragma once
#include <tuple>

#include "board/json_record.h"

namespace pf {

// One level of the level list: its board shape, clock, pictures, star target, bombs and sliding sides.
struct LevelConfig {
    int shapeid = 0;
    int time = 0;
    int kind = 0;
    int score = 0;
    int boom = 0;
    int hammer = 1;
    int repeat = 0;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    int movenum = 0;

    // Pictures in the smallest tile pack: no level may deal more, and no fixed shape may name a picture
    // beyond it.
    static constexpr int kMaxKind = 20;

    static constexpr auto Fields() {
        using F = LevelConfig;
        return std::make_tuple(JsonField<F, int>{"shapeid", &F::shapeid}, JsonField<F, int>{"time", &F::time},
                               JsonField<F, int>{"kind", &F::kind}, JsonField<F, int>{"score", &F::score},
                               JsonField<F, int>{"boom", &F::boom}, JsonField<F, int>{"hammer", &F::hammer},
                               JsonField<F, int>{"repeat", &F::repeat}, JsonField<F, bool>{"up", &F::up},
                               JsonField<F, bool>{"down", &F::down}, JsonField<F, bool>{"left", &F::left},
                               JsonField<F, bool>{"right", &F::right},
                               JsonField<F, int>{"movenum", &F::movenum});
    }

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};

}  // namespace pf
