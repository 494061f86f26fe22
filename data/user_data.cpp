#include "data/user_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/record_file.h"
#include "engine/data_dir.h"
#include "engine/log.h"

namespace pf {
namespace {

// Read into a sorted map: the file is written by us in a fixed order, and an ordered document would
// look each key up in a list as it is inserted, which a file of many keys turns into minutes.
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kMaxGoldPigCoins = 2400;  // the gold pig's capacity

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

// The first `limit` characters (code points) of a UTF-8 text.
std::string CutToCharacters(const std::string& text, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++count > limit) return text.substr(0, i);
    }
    return text;
}

void ClampField(std::vector<std::string>& notes, const char* name, int& value, int lo, int hi) {
    const int clamped = std::clamp(value, lo, hi);
    if (clamped == value) return;
    notes.push_back(std::string(name) + ": " + std::to_string(value) + " is outside " + std::to_string(lo) +
                    " to " + std::to_string(hi) + ", kept as " + std::to_string(clamped));
    value = clamped;
}

// Older versions put the file where the folder's text without a separator, followed by the file name,
// points: beside the folder ("pairflowuserdata_pairflow.txt"). It is moved in when the folder holds no
// file of its own, so nothing is overwritten.
void MoveInFromBesideTheFolder(const fs::path& inside) {
    if (!UserData::directory.empty()) return;
    std::string folder = DataDir::Path().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const fs::path beside = folder + UserData::fileName;
    struct stat st {};
    if (::lstat(inside.c_str(), &st) == 0 || ::lstat(beside.c_str(), &st) != 0) return;
    std::error_code ec;
    fs::rename(beside, inside, ec);
    if (!ec) {
        Log::Info("Moved the progress file " + beside.string() + " into the data folder: " + inside.string());
    } else if (fs::copy_file(beside, inside, ec); !ec) {
        Log::Info("Copied the progress file " + beside.string() + " into the data folder: " + inside.string());
    } else {
        Log::Error("Cannot move the progress file " + beside.string() + " into the data folder: " + ec.message());
    }
}

}  // namespace

// The directory's text immediately followed by the file name, without a separator, as existing
// players' files are named; the data folder's text ends with one.
fs::path UserData::FilePath() { return fs::path(Directory() + fileName); }

void UserData::OnAfterDeserialize() { activeTime = Clock::Now(); }

bool UserData::operator==(const UserData& o) const {
    // activeTime is the moment of loading, not part of the player's progress.
    return userStatus == o.userStatus && decorData == o.decorData && boosterData == o.boosterData &&
           rewardData == o.rewardData && goldPigData == o.goldPigData && tempData == o.tempData;
}

std::string UserData::ToJson() const {
    // A name typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    return WriteJsonRecord(*this).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::vector<std::string> UserData::ClampToRanges() {
    std::vector<std::string> notes;
    constexpr int kMax = std::numeric_limits<int>::max();
    ClampField(notes, "userStatus.level", userStatus.level, 1, kMax);
    ClampField(notes, "userStatus.coinCount", userStatus.coinCount, 0, kMax);
    ClampField(notes, "userStatus.starCount", userStatus.starCount, 0, kMax);
    ClampField(notes, "decorData.tilePackIndex", decorData.tilePackIndex, 0, kMax);
    // Five watched ads give the booster and start again at 0, so 4 is the highest step kept.
    ClampField(notes, "boosterData.findMatchAdsCount", boosterData.findMatchAdsCount, 0, 4);
    ClampField(notes, "boosterData.shuffleAdsCount", boosterData.shuffleAdsCount, 0, 4);
    ClampField(notes, "boosterData.swapTexAdsCount", boosterData.swapTexAdsCount, 0, 4);
    ClampField(notes, "boosterData.findMatchCount", boosterData.findMatchCount, 0, kMax);
    ClampField(notes, "boosterData.shuffleCount", boosterData.shuffleCount, 0, kMax);
    ClampField(notes, "boosterData.swapTexCount", boosterData.swapTexCount, 0, kMax);
    ClampField(notes, "rewardData.dailyBonusProgress", rewardData.dailyBonusProgress, 0, 6);
    ClampField(notes, "rewardData.freeCoinProgress", rewardData.freeCoinProgress, 0, 5);
    ClampField(notes, "goldPigData.coinAmount", goldPigData.coinAmount, 0, kMaxGoldPigCoins);
    // Drawing and logging a name costs in proportion to its length; the name field takes 16 characters.
    if (std::string cut = CutToCharacters(userStatus.name, kMaxNameCharacters); cut != userStatus.name) {
        notes.push_back("userStatus.name: " + std::to_string(userStatus.name.size()) + " bytes long, cut to " +
                        std::to_string(kMaxNameCharacters) + " characters");
        userStatus.name = std::move(cut);
    }
    return notes;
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
    auto record = std::make_unique<UserData>();
    RecoverJsonRecord(j, *record, result.repairs);
    for (std::string& note : record->ClampToRanges()) result.repairs.push_back(std::move(note));
    result.kind = ParseResult::Kind::Record;
    result.record = std::move(record);
    return result;
}

std::string UserData::TakeLoadNotice() { return file.TakeNotice(); }

bool UserData::Load(bool forceReload) {
    Log::Debug("LOAD DATA HERE");
    if (!forceReload && isLoaded) return false;

    const fs::path path = FilePath();
    Log::Info("LOADING... " + path.string());
    MoveInFromBesideTheFolder(path);

    std::unique_ptr<UserData> loaded;
    file.Load(
        path,
        [&loaded](std::string_view text) {
            ParseResult parsed = FromJson(text);
            RecordFile::Parsed outcome;
            outcome.error = std::move(parsed.error);
            outcome.repairs = std::move(parsed.repairs);
            if (parsed.kind == ParseResult::Kind::Record) {
                outcome.kind = RecordFile::Parsed::Kind::Record;
                loaded = std::move(parsed.record);
            } else if (parsed.kind == ParseResult::Kind::Damaged) {
                outcome.kind = RecordFile::Parsed::Kind::Damaged;
            }
            return outcome;
        },
        /*createWhenMissing=*/true);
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
    current->OnBeforeSerialize();
    return file.Save(FilePath(), current->ToJson());
}

void UserData::Unload() {
    current.reset();
    isLoaded = false;
    file.Reset();
}

}  // namespace pf
