#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"

namespace pf {

// The player's progress. Every record lists its fields once, in file order, through VisitFields: the
// JSON writer and reader both walk that list, so key order, defaults for missing keys and tolerance of
// unknown keys all come from one place.

struct UserStatus {
    int level = 1;  // the level to be played next, 1-based
    int coinCount = 0;
    int starCount = 0;
    std::string name = "player";

    template <typename V>
    void VisitFields(V&& v) {
        v("level", level);
        v("coinCount", coinCount);
        v("starCount", starCount);
        v("name", name);
    }
    bool operator==(const UserStatus&) const = default;
};

struct DecorData {
    int tilePackIndex = 0;  // taken modulo the number of packs by the reader
    std::string currentThemeID = "theme_11";
    std::vector<std::string> unlockedThemeIDs;

    template <typename V>
    void VisitFields(V&& v) {
        v("tilePackIndex", tilePackIndex);
        v("currentThemeID", currentThemeID);
        v("unlockedThemeIDs", unlockedThemeIDs);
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

    template <typename V>
    void VisitFields(V&& v) {
        v("findMatchAdsCount", findMatchAdsCount);
        v("shuffleAdsCount", shuffleAdsCount);
        v("swapTexAdsCount", swapTexAdsCount);
        v("findMatchCount", findMatchCount);
        v("shuffleCount", shuffleCount);
        v("swapTexCount", swapTexCount);
    }
    bool operator==(const BoosterData&) const = default;
};

struct RewardData {
    int dailyBonusProgress = 0;               // day of the 7-day cycle, 0 to 6
    std::string lastReceiveDailyBonusTime;    // local date-time text; empty when never claimed
    int freeCoinProgress = 0;
    std::string lastReceiveFinalFreeCoinTime;

    template <typename V>
    void VisitFields(V&& v) {
        v("dailyBonusProgress", dailyBonusProgress);
        v("lastReceiveDailyBonusTime", lastReceiveDailyBonusTime);
        v("freeCoinProgress", freeCoinProgress);
        v("lastReceiveFinalFreeCoinTime", lastReceiveFinalFreeCoinTime);
    }
    bool operator==(const RewardData&) const = default;
};

struct GoldPigData {
    int level = 0;
    int coinAmount = 0;
    bool removed = false;

    template <typename V>
    void VisitFields(V&& v) {
        v("level", level);
        v("coinAmount", coinAmount);
        v("removed", removed);
    }
    bool operator==(const GoldPigData&) const = default;
};

struct TempData {
    bool rate = false;  // the player has rated the game

    template <typename V>
    void VisitFields(V&& v) {
        v("rate", rate);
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

    // The data directory; empty means the game's data directory. The file is this text followed directly
    // by `fileName`.
    static inline std::string directory;
    static inline std::string fileName = "userdata_pairflow.txt";

    // Reads the file into `current`; once per run unless forced. Returns true when it read the file.
    // A missing file is created empty and gives a fresh record. A damaged file (not JSON, or a member
    // of the wrong type) is renamed aside to "<fileName>.corrupt-<yyyyMMdd-HHmmss>", reported as an
    // error, and play starts from a fresh record.
    static bool Load(bool forceReload);
    // Writes `current` atomically. Does nothing before the first Load. Returns true when written.
    static bool Save();
    static bool IsLoaded() { return isLoaded; }

    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

    template <typename V>
    void VisitFields(V&& v) {
        v("userStatus", userStatus);
        v("decorData", decorData);
        v("boosterData", boosterData);
        v("rewardData", rewardData);
        v("goldPigData", goldPigData);
        v("tempData", tempData);
    }

    // The file's text: one compact JSON object, members in field order.
    std::string ToJson() const;
    struct ParseResult {
        enum class Kind { Empty, Record, Damaged } kind = Kind::Empty;
        std::unique_ptr<UserData> record;  // set for Record
        std::string error;                 // set for Damaged
    };
    // Empty (or blank) text gives Empty; a missing member keeps its default; unknown members are ignored.
    static ParseResult FromJson(std::string_view text);

    static std::filesystem::path FilePath();
    // Forgets the loaded record (tests; a fresh run).
    static void Unload();

    bool operator==(const UserData& o) const;

private:
    static inline bool isLoaded = false;
    // Set when the file on disk could be neither read nor moved aside: saving over it would destroy
    // what the player had, so this run keeps its progress in memory only.
    static inline bool saveBlocked = false;
};

}  // namespace pf
