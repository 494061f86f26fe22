#include "platform/device/advertising_id.h"

#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "engine/data_dir.h"
#include "engine/log.h"

namespace pf {
namespace {

using Json = nlohmann::ordered_json;

struct Stored {
    std::string id;
    bool optOut = false;
};

bool LooksLikeUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (s[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::optional<Stored> ReadFile() {
    const auto path = DataDir::File(AdvertisingId::kFileName);
    const DataDir::ReadResult read = DataDir::ReadFile(path);
    if (read.status == DataDir::ReadResult::Status::Refused) {
        // Not a file of ours (a pipe, a folder): left as it is; this run has an id of its own.
        Log::Error("ADVERTISING ID: " + read.error + "; a new id is made for this run");
        return std::nullopt;
    }
    if (read.status != DataDir::ReadResult::Status::Ok) return std::nullopt;
    Json j = Json::parse(read.text, nullptr, false);
    Stored s;
    if (j.is_object() && j.contains("id") && j["id"].is_string() && j.contains("optOut") &&
        j["optOut"].is_boolean()) {
        s.id = j["id"].get<std::string>();
        s.optOut = j["optOut"].get<bool>();
        if (s.optOut || LooksLikeUuid(s.id)) return s;
    }
    // A damaged file must not leave the player without an id, nor silently drop an opt-out: it is
    // kept aside for a look and the id made anew.
    std::filesystem::path aside = DataDir::SetAside(path);
    Log::Error("ADVERTISING ID: " + path.string() + " is damaged; set aside as " + aside.string() +
               ", a new id is made");
    return std::nullopt;
}

void WriteFile(const Stored& s) {
    Json j = {{"id", s.id}, {"optOut", s.optOut}};
    std::string error;
    if (!DataDir::WriteAtomically(DataDir::File(AdvertisingId::kFileName), j.dump(2) + "\n", &error))
        Log::Error("ADVERTISING ID: cannot be stored (" + error + "); it lasts for this run only");
}

// Within a run the id stays the same even when the file cannot be written.
std::optional<Stored>& Cache() {
    static std::optional<Stored> cache;
    return cache;
}
std::filesystem::path& CacheDir() {
    static std::filesystem::path dir;
    return dir;
}

Stored& Current() {
    if (CacheDir() != DataDir::Path()) {
        Cache().reset();
        CacheDir() = DataDir::Path();
    }
    if (!Cache()) {
        Cache() = ReadFile();
        if (!Cache()) {
            Cache() = Stored{AdvertisingId::NewUuidV4(), false};
            WriteFile(*Cache());
        }
    }
    return *Cache();
}

}  // namespace

std::string AdvertisingId::NewUuidV4() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 15]);
    }
    return out;
}

std::string AdvertisingId::Get() {
    Stored& s = Current();
    return s.optOut ? std::string() : s.id;
}

std::string AdvertisingId::Reset() {
    Stored& s = Current();
    s = Stored{NewUuidV4(), false};
    WriteFile(s);
    Log::Info("ADVERTISING ID: reset");
    return s.id;
}

void AdvertisingId::SetOptOut(bool optOut) {
    Stored& s = Current();
    s.optOut = optOut;
    // An opt-out forgets the id, so opting in again starts from a fresh one.
    if (optOut) s.id.clear();
    else if (!LooksLikeUuid(s.id)) s.id = NewUuidV4();
    WriteFile(s);
    Log::Info(optOut ? "ADVERTISING ID: opted out" : "ADVERTISING ID: opted in");
}

bool AdvertisingId::IsOptedOut() { return Current().optOut; }

void AdvertisingId::ForgetCached() { Cache().reset(); }

}  // namespace pf
