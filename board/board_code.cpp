/*
 * Turns a board's level and seed into a typed code and back. Format and Parse share one digit
 * layout, level, six seed digits, check digit, and both rely on CheckDigit: Format appends its
 * result, Parse runs it over the whole string. Parse reports the first rule broken and fills in
 * the code only after all tests pass.
 */
#include "board/board_code.h"

#include <cstdio>

namespace pf {
namespace {

// The Damm algorithm's totally anti-symmetric quasigroup of order 10.
constexpr int kDamm[10][10] = {
    {0, 3, 1, 7, 5, 9, 8, 6, 4, 2}, {7, 0, 9, 2, 1, 5, 4, 8, 6, 3}, {4, 2, 0, 6, 8, 7, 1, 3, 5, 9},
    {1, 7, 5, 0, 9, 8, 3, 4, 2, 6}, {6, 1, 2, 3, 0, 4, 5, 9, 7, 8}, {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
    {5, 8, 6, 9, 7, 2, 0, 1, 3, 4}, {8, 9, 4, 5, 3, 6, 2, 0, 1, 7}, {9, 4, 3, 8, 6, 1, 7, 2, 0, 5},
    {2, 5, 8, 1, 4, 3, 6, 7, 9, 0}};

constexpr std::size_t kSeedDigits = 6;
constexpr std::size_t kMaxLevelDigits = 4;

}  // namespace

// Each digit picks a column in the row named by the previous result, starting at row 0. The
// table's diagonal is 0, so appending the result ends the chain at 0: 57004213 gives 6, 570042136
// gives 0. Characters must be '0' to '9', since they index the table.
int BoardCode::CheckDigit(std::string_view digits) {
    int interim = 0;
    for (char c : digits) interim = kDamm[interim][c - '0'];
    return interim;
}

std::string BoardCode::Format(int level, std::uint32_t seed) {
    char body[32];
    std::snprintf(body, sizeof body, "%d%06u", level, static_cast<unsigned>(seed % kSeedCount));
    const std::string digits = body;
    const std::string levelPart = digits.substr(0, digits.size() - kSeedDigits);
    return levelPart + "-" + digits.substr(levelPart.size()) + "-" + std::to_string(CheckDigit(digits));
}

BoardCode::ParseResult BoardCode::Parse(std::string_view text) {
    ParseResult result;
    std::string digits;
    bool any = false;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '.' || c == '\t') continue;
        any = true;
        if (c < '0' || c > '9') {
            result.error = Error::NotDigits;
            return result;
        }
        digits += c;
        // Far longer than any code: no need to read on.
        if (digits.size() > 32) break;
    }
    if (!any) {
        result.error = Error::Empty;
        return result;
    }
    // Compares before subtracting because the unsigned result would wrap. Nine digits leave 9 - 6
    // - 1 = 2 for the level.
    const std::size_t levelDigits = digits.size() < kSeedDigits + 2 ? 0 : digits.size() - kSeedDigits - 1;
    if (levelDigits < 1 || levelDigits > kMaxLevelDigits) {
        result.error = Error::WrongLength;
        return result;
    }
    if (CheckDigit(digits) != 0) {  // a Damm string with its check digit reduces to 0
        result.error = Error::CheckDigit;
        return result;
    }
    const int level = std::stoi(digits.substr(0, levelDigits));
    // A leading zero would give a second text for the same board.
    if (digits[0] == '0' || level < kFirstLevel || level > kMaxLevel) {
        result.error = Error::NoSuchLevel;
        return result;
    }
    result.code.level = level;
    result.code.seed = static_cast<std::uint32_t>(std::stoul(digits.substr(levelDigits, kSeedDigits)));
    return result;
}

}  // namespace pf
