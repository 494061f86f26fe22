// The key-value save string: what a load reads is written and read back as the same entries; and any
// one name and value a setter accepts, stored between two other entries, reloads as itself without
// disturbing its neighbours.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/manager_save.h"
#include "fuzz_support.h"

namespace {

bool SameEntries(const std::vector<pf::PlayerVar>& a, const std::vector<pf::PlayerVar>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].varName != b[i].varName || a[i].varValue != b[i].varValue) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pf::ManagerSave;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ManagerSave::Reset();
    ManagerSave::playerVars = ManagerSave::Parse(text);
    const std::vector<pf::PlayerVar> loaded = ManagerSave::playerVars;
    const std::string written = ManagerSave::BuildSaveString();
    PF_FUZZ_CHECK(SameEntries(ManagerSave::Parse(written), loaded));

    // The first byte splits the rest into a name and a value.
    if (size < 1) return 0;
    const std::size_t cut = data[0] % size;
    const std::string name = text.substr(1, cut), value = text.substr(1 + cut);
    ManagerSave::Reset();
    ManagerSave::SetString("before", "1", false);
    ManagerSave::SetString(name, value, false);
    ManagerSave::SetString("after", "2", false);
    const std::vector<pf::PlayerVar> stored = ManagerSave::playerVars;
    PF_FUZZ_CHECK(SameEntries(ManagerSave::Parse(ManagerSave::BuildSaveString()), stored));
    return 0;
}
