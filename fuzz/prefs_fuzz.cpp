// prefs.json: whatever the text, what reads as entries is written and read back as the same entries in
// the same order, with nothing of an unknown type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::PrefsText;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefsText parsed = PrefsText::Parse(text);
    if (!parsed.isObject) {
        PF_FUZZ_CHECK(parsed.entries.empty() && !parsed.error.empty());
        return 0;
    }
    const std::string written = PrefsText::Format(parsed.entries);
    PrefsText again = PrefsText::Parse(written);
    PF_FUZZ_CHECK(again.isObject);
    PF_FUZZ_CHECK(again.badKeys.empty());
    PF_FUZZ_CHECK(again.entries == parsed.entries);
    PF_FUZZ_CHECK(PrefsText::Format(again.entries) == written);
    return 0;
}
