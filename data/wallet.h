#pragma once
#include "engine/event.h"

namespace pf {

// The boosters the player owns and earns by watching ads, by the wallet's own names (the record keeps
// one count and one ad progress for each).
enum class BoosterKind { SwapTex, Shuffle, FindMatch };

// The one writer of the player's money and progress in UserData::current: coins, stars, the gold pig's
// coins, the booster counts and each booster's ad progress. Every change saturates (core/saturating.h),
// is written to the progress file, and is announced once with the new value, so no counter can miss a
// change another screen made. Without a loaded record the reads give 0 and the changes do nothing.
//
// Stars are the exception to the saving: they come match by match, several a second in a quick game,
// so they reach the file with the next save (another change here, or the pause or quit) instead of one
// file write per match.
class Wallet {
public:
    Wallet() = delete;

    static int Coins();
    static int Stars();
    static int GoldPigCoins();
    static int Boosters(BoosterKind kind);
    static int BoosterAds(BoosterKind kind);

    static void AddCoins(int amount);
    // Takes `cost` coins when the player has that many; false, and nothing changes, otherwise.
    static bool SpendCoins(int cost);
    static void AddStars(int amount);
    // Adds to the gold pig, which holds at most `cap` coins.
    static void AddGoldPigCoins(int amount, int cap);
    static void EmptyGoldPig();
    static void AddBoosters(BoosterKind kind, int amount);
    // A booster used (one less) or a count set outright; never below zero.
    static void SetBoosters(BoosterKind kind, int count);
    static void SetBoosterAds(BoosterKind kind, int count);

    // Each with the new value; raised only by the wallet, after the record holds it.
    static EventSink<int> CoinsChanged() { return EventSink(coinsChanged); }
    static EventSink<int> StarsChanged() { return EventSink(starsChanged); }
    static EventSink<int> GoldPigChanged() { return EventSink(goldPigChanged); }
    static EventSink<BoosterKind, int> BoostersChanged() { return EventSink(boostersChanged); }
    static EventSink<BoosterKind, int> BoosterAdsChanged() { return EventSink(boosterAdsChanged); }

private:
    static inline Event<int> coinsChanged;
    static inline Event<int> starsChanged;
    static inline Event<int> goldPigChanged;
    static inline Event<BoosterKind, int> boostersChanged;
    static inline Event<BoosterKind, int> boosterAdsChanged;
};

}  // namespace pf
