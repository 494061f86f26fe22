#pragma once
#include <cstddef>
#include <utility>

#include "engine/random.h"

namespace pf {

// In-place forward Fisher-Yates shuffle on the shared generator. Works on any indexable list.
struct IListExtensions {
    template <typename List>
    static void Shuffle(List& list) {
        const int n = static_cast<int>(list.size());
        if (n < 2) return;
        for (int i = 0; i <= n - 2; ++i) {
            int j = Random::Range(i, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace pf
