#include "data/user_data.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/atomic_file.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename T>
concept Record = requires(T& t) { t.VisitFields([](const char*, auto&) {}); };

struct Writer {
    Json& out;
    template <typename T>
    void operator()(const char* name, T& field) {
        if constexpr (Record<T>) {
            Json sub = Json::object();
            field.VisitFields(Writer{sub});
            out[name] = std::move(sub);
        } else {
            out[name] = field;
        }
    }
};

struct Reader {
    const Json& in;
    std::string path;  // "boosterData." for messages

    [[noreturn]] void Wrong(const char* name, const char* expected, const Json& v) const {
        throw Damaged(path + name + ": expected " + expected + ", found " + v.type_name());
    }

    void operator()(const char* name, int& field) const {
        const Json* v = Find(name);
        if (!v) return;
        if (v->is_number_unsigned()) {
            auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) Wrong(name, "an integer in range", *v);
            field = static_cast<int>(u);
        } else if (v->is_number_integer()) {
            auto s = v->get<std::int64_t>();
            if (s < INT_MIN || s > INT_MAX) Wrong(name, "an integer in range", *v);
            field = static_cast<int>(s);
        } else {
            Wrong(name, "an integer", *v);
        }
    }
    void operator()(const char* name, bool& field) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_boolean()) Wrong(name, "true or false", *v);
        field = v->get<bool>();
    }
    void operator()(const char* name, std::string& field) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_string()) Wrong(name, "a string", *v);
        field = v->get<std::string>();
    }
    void operator()(const char* name, std::vector<std::string>& field) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) Wrong(name, "an array of strings", *v);
        std::vector<std::string> items;
        for (const Json& item : *v) {
            if (!item.is_string()) Wrong(name, "an array of strings", item);
            items.push_back(item.get<std::string>());
        }
        field = std::move(items);
    }
    template <Record T>
    void operator()(const char* name, T& field) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_object()) Wrong(name, "an object", *v);
        field.VisitFields(Reader{*v, path + name + "."});
    }

    const Json* Find(const char* name) const {
        auto it = in.find(name);
        return it == in.end() ? nullptr : &*it;
    }
};

bool IsBlank(std::string_view text) {
    // A UTF-8 byte order mark alone counts as blank, as some editors add one to an empty file.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Directory() {
    return UserData::directory.empty() ? Application::PersistentDataPath() : UserData::directory;
}

std::string StampNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves a damaged file out of the way under a name that no earlier damaged file uses.
// Returns the new path, or empty when the file could be neither moved nor copied.
fs::path SetAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + StampNow();
    std::error_code ec;
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (!ec) return aside;
    if (fs::copy_file(file, aside, ec) && !ec) return aside;
    return {};
}

}  // namespace

// The directory's text immediately followed by the file name, without a separator: existing players'
// files lie exactly there, beside the data directory.
fs::path UserData::FilePath() { return fs::path(Directory() + fileName); }

void UserData::OnAfterDeserialize() { activeTime = Clock::Now(); }

bool UserData::operator==(const UserData& o) const {
    // activeTime is the moment of loading, not part of the player's progress.
    return userStatus == o.userStatus && decorData == o.decorData && boosterData == o.boosterData &&
           rewardData == o.rewardData && goldPigData == o.goldPigData && tempData == o.tempData;
}

std::string UserData::ToJson() const {
    Json out = Json::object();
    const_cast<UserData*>(this)->VisitFields(Writer{out});
    // A name typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

UserData::ParseResult UserData::FromJson(std::string_view text) {
    ParseResult result;
    if (IsBlank(text)) return result;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.kind = ParseResult::Kind::Damaged;
        result.error = "not valid JSON";
        return result;
    }
    if (!j.is_object()) {
        result.kind = ParseResult::Kind::Damaged;
        result.error = std::string("expected a JSON object, found ") + j.type_name();
        return result;
    }
    auto record = std::make_unique<UserData>();
    try {
        record->VisitFields(Reader{j, ""});
    } catch (const Damaged& e) {
        result.kind = ParseResult::Kind::Damaged;
        result.error = e.what();
        return result;
    }
    result.kind = ParseResult::Kind::Record;
    result.record = std::move(record);
    return result;
}

bool UserData::Load(bool forceReload) {
    Log::Debug("LOAD DATA HERE");
    if (!forceReload && isLoaded) return false;

    const fs::path path = FilePath();
    Log::Info("LOADING... " + path.string());

    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    if (!fs::exists(path, ec)) std::ofstream(path, std::ios::binary | std::ios::app);

    std::unique_ptr<UserData> loaded;
    saveBlocked = false;
    if (std::optional<std::string> text = ReadFileText(path)) {
        ParseResult parsed = FromJson(*text);
        if (parsed.kind == ParseResult::Kind::Record) {
            loaded = std::move(parsed.record);
        } else if (parsed.kind == ParseResult::Kind::Damaged) {
            fs::path aside = SetAside(path);
            if (aside.empty()) {
                saveBlocked = true;
                Log::Error("USER DATA FILE DAMAGED (" + parsed.error + "): " + path.string() +
                           " could not be moved aside; playing from a fresh record that will not be saved");
            } else {
                Log::Error("USER DATA FILE DAMAGED (" + parsed.error + "): kept as " + aside.string() +
                           "; starting from a fresh record");
            }
        }
    } else {
        saveBlocked = true;
        Log::Error("USER DATA FILE UNREADABLE: " + path.string() +
                   "; playing from a fresh record that will not be saved over it");
    }
    if (!loaded) loaded = std::make_unique<UserData>();

    if (current) {
        *current = std::move(*loaded);
    } else {
        current = std::move(loaded);
    }
    current->OnAfterDeserialize();
    isLoaded = true;
    return true;
}

bool UserData::Save() {
    if (!current || !isLoaded) return false;
    if (saveBlocked) {
        Log::Error("USER DATA NOT SAVED: the file on disk could not be read or moved aside");
        return false;
    }
    current->OnBeforeSerialize();
    std::string error;
    if (!WriteFileAtomically(FilePath(), current->ToJson(), &error)) {
        Log::Error("USER DATA SAVE FAILED: " + error);
        return false;
    }
    return true;
}

void UserData::Unload() {
    current.reset();
    isLoaded = false;
    saveBlocked = false;
}

}  // namespace pf
