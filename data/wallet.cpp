/*
 * Changes and reads the player's counters inside the shared progress record, which must be loaded
 * before a change can take effect. The file-local helpers turn a counter into a pointer into that
 * record, or null when there is none, and the public methods test that pointer first. A change
 * then runs in a fixed order: update the record, save it (stars skip this step), and raise the
 * event with the value now held.
 */
#include "data/wallet.h"

#include <algorithm>

#include "core/saturating.h"
#include "data/user_data.h"

namespace pf {
namespace {

// The pointer leads straight into the record, so a write through it is the change itself and needs
// no copying back.
int* BoosterCount(BoosterKind kind) {
    if (!UserData::current) return nullptr;
    BoosterData& b = UserData::current->boosterData;
    switch (kind) {
        case BoosterKind::SwapTex: return &b.swapTexCount;
        case BoosterKind::Shuffle: return &b.shuffleCount;
        case BoosterKind::FindMatch: return &b.findMatchCount;
    }
    // Reached only by a kind outside the three enumerators; callers then treat it like a missing
    // record.
    return nullptr;
}

int* BoosterAdsCount(BoosterKind kind) {
    if (!UserData::current) return nullptr;
    BoosterData& b = UserData::current->boosterData;
    switch (kind) {
        case BoosterKind::SwapTex: return &b.swapTexAdsCount;
        case BoosterKind::Shuffle: return &b.shuffleAdsCount;
        case BoosterKind::FindMatch: return &b.findMatchAdsCount;
    }
    return nullptr;
}

int* CoinCount() { return UserData::current ? &UserData::current->userStatus.coinCount : nullptr; }

}  // namespace

int Wallet::Coins() { return UserData::current ? UserData::current->userStatus.coinCount : 0; }
int Wallet::Stars() { return UserData::current ? UserData::current->userStatus.starCount : 0; }
int Wallet::GoldPigCoins() { return UserData::current ? UserData::current->goldPigData.coinAmount : 0; }

int Wallet::Boosters(BoosterKind kind) {
    const int* n = BoosterCount(kind);
    return n ? *n : 0;
}

int Wallet::BoosterAds(BoosterKind kind) {
    const int* n = BoosterAdsCount(kind);
    return n ? *n : 0;
}

void Wallet::AddCoins(int amount) {
    int* coins = CoinCount();
    if (!coins) return;
    AddSaturating(*coins, amount);
    UserData::Save();
    coinsChanged.Raise(*coins);
}

bool Wallet::SpendCoins(int cost) {
    int* coins = CoinCount();
    // Testing before subtracting lets an exact balance through: 50 coins at cost 50 leave 0, while
    // 49 are refused with no save and no event.
    if (!coins || *coins < cost) return false;
    AddSaturating(*coins, -cost);
    UserData::Save();
    coinsChanged.Raise(*coins);
    return true;
}

void Wallet::AddStars(int amount) {
    if (!UserData::current) return;
    int& stars = UserData::current->userStatus.starCount;
    AddSaturating(stars, amount);
    starsChanged.Raise(stars);
}

void Wallet::AddGoldPigCoins(int amount, int cap) {
    if (!UserData::current) return;
    int& pig = UserData::current->goldPigData.coinAmount;
    // The sum saturates before the cap is applied, since a wrapped negative sum would pass
    // std::min. With 95 held, 10 added and a cap of 100, the pig holds 100.
    pig = std::min(SaturatingAdd(pig, amount), cap);
    UserData::Save();
    goldPigChanged.Raise(pig);
}

void Wallet::EmptyGoldPig() {
    if (!UserData::current) return;
    UserData::current->goldPigData.coinAmount = 0;
    UserData::Save();
    goldPigChanged.Raise(0);
}

void Wallet::AddBoosters(BoosterKind kind, int amount) {
    int* n = BoosterCount(kind);
    if (!n) return;
    AddSaturating(*n, amount);
    UserData::Save();
    boostersChanged.Raise(kind, *n);
}

void Wallet::SetBoosters(BoosterKind kind, int count) {
    int* n = BoosterCount(kind);
    if (!n) return;
    *n = std::max(count, 0);
    UserData::Save();
    boostersChanged.Raise(kind, *n);
}

// A negative count is stored as 0, and listeners receive that 0 rather than the argument.
void Wallet::SetBoosterAds(BoosterKind kind, int count) {
    int* n = BoosterAdsCount(kind);
    if (!n) return;
    *n = std::max(count, 0);
    UserData::Save();
    boosterAdsChanged.Raise(kind, *n);
}

}  // namespace pf
