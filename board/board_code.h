#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pf {

// A board a player can name to another: the level and the seed its tiles were dealt from. Written as
// "<level>-<seed, six digits>-<check digit>" ("57-004213-6"): digits only, so it is read out and typed
// on any keyboard, with a check digit that catches any one digit mistyped and any two neighbours
// swapped, so a typo never opens some other board.
struct BoardCode {
    int level = 0;
    std::uint32_t seed = 0;

    static constexpr int kFirstLevel = 2;  // the first level is the built-in tutorial board
    static constexpr int kMaxLevel = 9999;
    static constexpr std::uint32_t kSeedCount = 1'000'000;

    enum class Error { None, Empty, NotDigits, WrongLength, CheckDigit, NoSuchLevel };
    struct ParseResult;

    // The code's text; the seed is taken modulo kSeedCount.
    static std::string Format(int level, std::uint32_t seed);
    // Reads a code as typed: spaces, dashes and dots between the digits are ignored.
    static ParseResult Parse(std::string_view text);
    // The Damm check digit of a string of digits.
    static int CheckDigit(std::string_view digits);

    bool operator==(const BoardCode&) const = default;
};

struct BoardCode::ParseResult {
    Error error = Error::None;
    BoardCode code;
};

}  // namespace pf
