#include "board/board_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/daily_board.h"

namespace pf {
namespace {

TEST(BoardCode, ReadsBackWhatItWritesAsTyped) {
    struct Case {
        int level;
        std::uint32_t seed;
    };
    for (const Case c : {Case{2, 0}, Case{57, 4213}, Case{9999, 999999}, Case{130, 1}, Case{15, 1000123}}) {
        const std::string code = BoardCode::Format(c.level, c.seed);
        for (std::string typed : {code, " " + code + " ", std::string()}) {
            if (typed.empty())  // typed without the dashes, with spaces instead
                for (char ch : code) typed += ch == '-' ? ' ' : ch;
            const BoardCode::ParseResult r = BoardCode::Parse(typed);
            EXPECT_EQ(r.error, BoardCode::Error::None) << typed;
            EXPECT_EQ(r.code.level, c.level) << typed;
            EXPECT_EQ(r.code.seed, c.seed % BoardCode::kSeedCount) << typed;
        }
    }
    // The example the code popup shows is a real code.
    EXPECT_EQ(BoardCode::Format(57, 4213), "57-004213-6");
}

TEST(BoardCode, WrongCodesSayWhatIsWrong) {
    const std::string good = BoardCode::Format(57, 4213);
    const std::pair<std::string, BoardCode::Error> cases[] = {
        {"", BoardCode::Error::Empty},
        {" - ", BoardCode::Error::Empty},
        {"57-0042l3-8", BoardCode::Error::NotDigits},
        {"５７-004213-8", BoardCode::Error::NotDigits},
        {"57-0042-8", BoardCode::Error::WrongLength},
        {"12345-004213-1", BoardCode::Error::WrongLength},
        {std::string(5000, '7'), BoardCode::Error::WrongLength},
        {BoardCode::Format(1, 77), BoardCode::Error::NoSuchLevel},
        {"0" + good, BoardCode::Error::NoSuchLevel},  // a leading zero keeps the check digit
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(BoardCode::Parse(text).error, error) << text;
}

// A typo never opens another board: any one digit changed, and any two neighbours swapped, fail the
// check digit.
TEST(BoardCode, EverySingleTypoAndSwapIsCaught) {
    for (int level : {2, 48, 731, 9999})
        for (std::uint32_t seed : {0u, 12345u, 987654u}) {
            std::string digits;
            for (char ch : BoardCode::Format(level, seed))
                if (ch != '-') digits += ch;
            for (std::size_t i = 0; i < digits.size(); ++i) {
                for (char d = '0'; d <= '9'; ++d) {
                    if (d == digits[i]) continue;
                    std::string typo = digits;
                    typo[i] = d;
                    const BoardCode::Error e = BoardCode::Parse(typo).error;
                    EXPECT_TRUE(e == BoardCode::Error::CheckDigit || e == BoardCode::Error::NoSuchLevel) << typo;
                }
                if (i + 1 < digits.size() && digits[i] != digits[i + 1]) {
                    std::string swapped = digits;
                    std::swap(swapped[i], swapped[i + 1]);
                    EXPECT_NE(BoardCode::Parse(swapped).error, BoardCode::Error::None) << swapped;
                }
            }
        }
}

TEST(DailyBoard, OneLateBoardPerUtcDateWhateverTheTimeOfDay) {
    const DailyBoard morning = DailyBoard::For({2026, 12, 30, 0, 0, 1});
    const DailyBoard night = DailyBoard::For({2026, 12, 30, 23, 59, 59});
    EXPECT_EQ(morning.date, "2026-12-30");
    EXPECT_EQ(morning.board, night.board);
    std::set<std::uint32_t> seeds;
    std::set<int> levels;
    DateTime day{2026, 1, 1, 12, 0, 0};
    for (int i = 0; i < 365; ++i, day = day.AddDays(1)) {
        const DailyBoard d = DailyBoard::For(day);
        EXPECT_GE(d.board.level, DailyBoard::kFirstLevel);
        EXPECT_LT(d.board.level, DailyBoard::kFirstLevel + DailyBoard::kLevelCount);
        EXPECT_LT(d.board.seed, BoardCode::kSeedCount);
        seeds.insert(d.board.seed);
        levels.insert(d.board.level);
    }
    EXPECT_GT(seeds.size(), 360u) << "a year of days, nearly all different boards";
    EXPECT_GT(levels.size(), 80u);
    // The same for every player and every version: pinned, so a change of the mix shows here before
    // players on two versions see two boards of the same day.
    EXPECT_EQ(DailyBoard::For({2026, 12, 30, 8, 0, 0}).board, (BoardCode{192, 10254}));
}

}  // namespace
}  // namespace pf
