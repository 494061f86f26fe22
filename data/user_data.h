#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_file.h"
#include "engine/clock.h"
#include "engine/json_record.h"

namespace pf {

// The player's progress. Every record lists its fields once, in file order, with the engine's record
// scheme: the JSON writer and reader both walk that list, so key order, defaults for missing keys and
// tolerance of unknown keys all come from one place.

struct UserStatus {
    int level = 1;  // the level to be played next, 1-based
    int coinCount = 0;
    int starCount = 0;
    std::string name = "player";

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<UserStatus, int>{"level", &UserStatus::level},
            JsonField<UserStatus, int>{"coinCount", &UserStatus::coinCount},
            JsonField<UserStatus, int>{"starCount", &UserStatus::starCount},
            JsonField<UserStatus, std::string>{"name", &UserStatus::name});
    }
    bool operator==(const UserStatus&) const = default;
};

struct DecorData {
    int tilePackIndex = 0;  // taken modulo the number of packs by the reader
    std::string currentThemeID = "theme_11";
    std::vector<std::string> unlockedThemeIDs;

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<DecorData, int>{"tilePackIndex", &DecorData::tilePackIndex},
            JsonField<DecorData, std::string>{"currentThemeID", &DecorData::currentThemeID},
            JsonField<DecorData, std::vector<std::string>>{"unlockedThemeIDs", &DecorData::unlockedThemeIDs});
    }
    bool operator==(const DecorData&) const = default;
};

struct BoosterData {
    int findMatchAdsCount = 0;
    int shuffleAdsCount = 0;
    int swapTexAdsCount = 0;
    int findMatchCount = 5;
    int shuffleCount = 5;
    int swapTexCount = 5;

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<BoosterData, int>{"findMatchAdsCount", &BoosterData::findMatchAdsCount},
            JsonField<BoosterData, int>{"shuffleAdsCount", &BoosterData::shuffleAdsCount},
            JsonField<BoosterData, int>{"swapTexAdsCount", &BoosterData::swapTexAdsCount},
            JsonField<BoosterData, int>{"findMatchCount", &BoosterData::findMatchCount},
            JsonField<BoosterData, int>{"shuffleCount", &BoosterData::shuffleCount},
            JsonField<BoosterData, int>{"swapTexCount", &BoosterData::swapTexCount});
    }
    bool operator==(const BoosterData&) const = default;
};

struct RewardData {
    int dailyBonusProgress = 0;               // day of the 7-day cycle, 0 to 6
    std::string lastReceiveDailyBonusTime;    // local date-time text; empty when never claimed
    int freeCoinProgress = 0;
    std::string lastReceiveFinalFreeCoinTime;

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<RewardData, int>{"dailyBonusProgress", &RewardData::dailyBonusProgress},
            JsonField<RewardData, std::string>{"lastReceiveDailyBonusTime", &RewardData::lastReceiveDailyBonusTime},
            JsonField<RewardData, int>{"freeCoinProgress", &RewardData::freeCoinProgress},
            JsonField<RewardData, std::string>{"lastReceiveFinalFreeCoinTime", &RewardData::lastReceiveFinalFreeCoinTime});
    }
    bool operator==(const RewardData&) const = default;
};

struct GoldPigData {
    int level = 0;
    int coinAmount = 0;
    bool removed = false;

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<GoldPigData, int>{"level", &GoldPigData::level},
            JsonField<GoldPigData, int>{"coinAmount", &GoldPigData::coinAmount},
            JsonField<GoldPigData, bool>{"removed", &GoldPigData::removed});
    }
    bool operator==(const GoldPigData&) const = default;
};

struct TempData {
    bool rate = false;  // the player has rated the game

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<TempData, bool>{"rate", &TempData::rate});
    }
    bool operator==(const TempData&) const = default;
};

class UserData {
public:
    // The one shared record, changed in place by the whole game. Null until the first Load. A forced
    // reload copies the new values into the same object, so references taken earlier stay valid.
    static inline std::unique_ptr<UserData> current;

    // The moment the record was loaded in this run (UTC); never written to the file.
    Clock::TimePoint activeTime{};

    UserStatus userStatus;
    DecorData decorData;
    BoosterData boosterData;
    RewardData rewardData;
    GoldPigData goldPigData;
    TempData tempData;

    // The data directory; empty means the game's data folder (whose text ends with a separator, so the
    // file lies inside it). The file is this text followed directly by `fileName`.
    static inline std::string directory;
    static inline std::string fileName = "userdata_pairflow.txt";
    // The longest name kept, as the name field allows (in characters).
    static constexpr int kMaxNameCharacters = 16;

    // Reads the file into `current`; once per run unless forced. Returns true when it read the file.
    // A missing file is created empty and gives a fresh record. A damaged file is never lost:
    //  - text that is not JSON is renamed aside to "<fileName>.corrupt-<yyyyMMdd-HHmmss>" and play
    //    starts from a fresh record;
    //  - JSON with fields that do not read (a wrong type, null, a value out of its range) keeps every
    //    field that does, the others take their defaults, and the file as it was is copied aside;
    //  - what is not a regular file (a folder, a pipe, a device, a dangling link), or too large a file,
    //    is left as it is, and this run plays from a fresh record that is not saved over it.
    // Each case is logged as an error and leaves a notice for the player (TakeLoadNotice).
    static bool Load(bool forceReload);
    // Writes `current` atomically (through a symbolic link to its target). Does nothing before the
    // first Load. Returns true when written.
    static bool Save();
    static bool IsLoaded() { return isLoaded; }
    // One line for the player about a damaged progress file found by the last Load, given once; empty
    // when there is nothing to tell.
    static std::string TakeLoadNotice();

    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

    static constexpr auto Fields() {
        return std::make_tuple(
            JsonField<UserData, UserStatus>{"userStatus", &UserData::userStatus},
            JsonField<UserData, DecorData>{"decorData", &UserData::decorData},
            JsonField<UserData, BoosterData>{"boosterData", &UserData::boosterData},
            JsonField<UserData, RewardData>{"rewardData", &UserData::rewardData},
            JsonField<UserData, GoldPigData>{"goldPigData", &UserData::goldPigData},
            JsonField<UserData, TempData>{"tempData", &UserData::tempData});
    }

    // The file's text: one compact JSON object, members in field order.
    std::string ToJson() const;
    struct ParseResult {
        enum class Kind { Empty, Record, Damaged } kind = Kind::Empty;
        std::unique_ptr<UserData> record;  // set for Record
        std::vector<std::string> repairs;  // Record: what did not read and took its default
        std::string error;                 // set for Damaged: the text is not JSON
    };
    // Empty (or blank) text gives Empty; a missing member keeps its default; unknown members are ignored;
    // every field is brought into its range (ClampToRanges) and the name to its length.
    static ParseResult FromJson(std::string_view text);
    // Brings every field into the range the game works with (level at least 1, counts not negative,
    // progress steps inside their cycles); returns a note for each field it changed.
    std::vector<std::string> ClampToRanges();

    static std::filesystem::path FilePath();
    // Forgets the loaded record (tests; a fresh run).
    static void Unload();

    bool operator==(const UserData& o) const;

private:
    static inline bool isLoaded = false;
    // Knows when the file on disk could be neither read nor moved aside: saving over it would destroy
    // what the player had, so this run then keeps its progress in memory only.
    static inline RecordFile file{"USER DATA", "progress file", "a new game"};
};

}  // namespace pf
