// Board codes as a player types them: any text gives a clear answer, and a code that reads names a
// board whose own code reads back as the same board.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/board_code.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::BoardCode;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BoardCode::ParseResult parsed = BoardCode::Parse(text);
    if (parsed.error != BoardCode::Error::None) return 0;
    PF_FUZZ_CHECK(parsed.code.level >= BoardCode::kFirstLevel && parsed.code.level <= BoardCode::kMaxLevel);
    PF_FUZZ_CHECK(parsed.code.seed < BoardCode::kSeedCount);
    const BoardCode::ParseResult again = BoardCode::Parse(BoardCode::Format(parsed.code.level, parsed.code.seed));
    PF_FUZZ_CHECK(again.error == BoardCode::Error::None && again.code == parsed.code);
    return 0;
}
