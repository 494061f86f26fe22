#include "gameplay/booster_view_manager.h"

#include "data/user_data.h"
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
    // The record lives as long as the run; the counts are read and written in place, so a booster
    // bought or used anywhere shows on the next refresh.
    BoosterData* data = &UserData::current->boosterData;
    auto bind = [](BoosterView* view, int* field) {
        if (!view) return;
        view->GetCount = [field] { return *field; };
        view->SetCount = [field](int n) { *field = n; };
        if (view->button) {
            view->button->onClick.RemoveAllListeners();
            Handle<BoosterView> h(view);
            view->button->onClick.AddListener([h] {
                if (BoosterView* v = h.Get()) v->OnClick();
            });
        }
        view->UpdateState();
    };
    bind(boosterTileTexture, &data->swapTexCount);
    bind(boosterShuffle, &data->shuffleCount);
    bind(boosterFindMatch, &data->findMatchCount);
}

}  // namespace pf
