// The statistics file: whatever the text, reading it gives a record inside the game's ranges, and the
// record written back reads as itself, with nothing to repair.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/statistics.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::Statistics;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Statistics::ParseResult parsed = Statistics::FromJson(text);
    if (!parsed.record) return 0;
    Statistics& record = *parsed.record;
    PF_FUZZ_CHECK(record.ClampToRanges().empty());

    const std::string written = record.ToJson();
    Statistics::ParseResult again = Statistics::FromJson(written);
    PF_FUZZ_CHECK(again.record != nullptr);
    PF_FUZZ_CHECK(again.outcome.repairs.empty());
    PF_FUZZ_CHECK(*again.record == record);
    PF_FUZZ_CHECK(again.record->ToJson() == written);
    return 0;
}
