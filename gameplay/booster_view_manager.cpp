/*
 * Gives each booster button its count accessors and tap handler, then refreshes it, so the views
 * keep no count of their own. Start does the binding unless Bind has already run.
 */
#include "gameplay/booster_view_manager.h"

#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "gameplay/booster_change_picture.h"
#include "gameplay/booster_find_match.h"
#include "gameplay/booster_shuffle.h"

namespace pf {

void BoosterViewManager::Start() {
    if (!bound) Bind();
}

void BoosterViewManager::Bind() {
    bound = true;
    if (!UserData::current) {
        Log::Error("BoosterViewManager: no user data to bind the boosters to");
        return;
    }
    // The counts are the wallet's, read and written through it, so a booster bought or used anywhere
    // shows on the next refresh.
    auto bind = [](BoosterView* view, BoosterKind kind) {
        if (!view) return;
        view->GetCount = [kind] { return Wallet::Boosters(kind); };
        view->SetCount = [kind](int n) { Wallet::SetBoosters(kind, n); };
        if (view->button) {
            // Clearing first keeps a repeated Bind from stacking listeners, which would make one
            // tap call OnClick twice.
            view->button->onClick.RemoveAllListeners();
            // The listener holds a handle, so a tap arriving after the view is gone does nothing.
            Handle<BoosterView> h(view);
            view->button->onClick.AddListener([h] {
                if (BoosterView* v = h.Get()) v->OnClick();
            });
        }
        view->UpdateState();
    };
    bind(boosterTileTexture, BoosterKind::SwapTex);
    bind(boosterShuffle, BoosterKind::Shuffle);
    bind(boosterFindMatch, BoosterKind::FindMatch);
}

}  // namespace pf
