#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pf {

// Which board the play scene deals when it opens: by default the player's next level; the level map,
// a typed board code and the board of the day ask for another one before loading the scene.
struct BoardRequest {
    enum class Kind {
        Progress,  // the player's next level, with a fresh deal
        Replay,    // a level already won, again (from the level map)
        Code,      // the exact board of a board code
        Daily,     // the board of the day of `date`
    };
    Kind kind = Kind::Progress;
    int level = 0;
    std::uint32_t seed = 0;
    std::string date;  // Daily: the UTC date, "yyyy-MM-dd"

    // Kept until the play scene takes it.
    static void Set(const BoardRequest& request);
    static BoardRequest Take();
    static void Clear();
};

namespace board_request_detail {
inline std::optional<BoardRequest> pending;
}

inline void BoardRequest::Set(const BoardRequest& request) { board_request_detail::pending = request; }
inline BoardRequest BoardRequest::Take() {
    BoardRequest r = board_request_detail::pending.value_or(BoardRequest{});
    board_request_detail::pending.reset();
    return r;
}
inline void BoardRequest::Clear() { board_request_detail::pending.reset(); }

}  // namespace pf
