// The progress file: whatever the text, reading it gives a record inside the game's ranges, and the
// record written back reads as itself, with nothing to repair.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/user_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::UserData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UserData::ParseResult parsed = UserData::FromJson(text);
    if (parsed.kind != UserData::ParseResult::Kind::Record) return 0;
    UserData& record = *parsed.record;
    PF_FUZZ_CHECK(record.ClampToRanges().empty());

    const std::string written = record.ToJson();
    UserData::ParseResult again = UserData::FromJson(written);
    PF_FUZZ_CHECK(again.kind == UserData::ParseResult::Kind::Record);
    PF_FUZZ_CHECK(again.repairs.empty());
    PF_FUZZ_CHECK(*again.record == record);
    PF_FUZZ_CHECK(again.record->ToJson() == written);
    return 0;
}
