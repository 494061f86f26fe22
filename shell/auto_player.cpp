/*
 * Plays by injecting taps, at most one per Update, with a cooldown between them. Popups come
 * first: the board is touched only when none is showing or waiting. A match takes two taps in
 * separate updates, and pendingSecond carries the second tile from one to the next.
 */
#include "shell/auto_player.h"

#include <algorithm>

#include "board/game_board.h"
#include "board/tile_controller.h"
#include "board/tile_match_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "gameplay/game_play_locker.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"

namespace pf {

AutoPlayer* AutoPlayer::Ensure() {
    if (AutoPlayer* p = Engine::Current().FindObjectOfType<AutoPlayer>()) return p;
    GameObject* object = GameObject::Create("AutoPlayer");
    DontDestroyOnLoad(object);
    return object->AddComponent<AutoPlayer>();
}

void AutoPlayer::Tap(GameObject* target) {
    Input::InjectTap(target);
    ++tapsMade;
    cooldown = tapInterval;
}

void AutoPlayer::Update() {
    // Real time: a frozen game clock (time scale 0) must not freeze the player too.
    cooldown -= Time::unscaledDeltaTime();
    if (cooldown > 0) return;
    if (AnswerPopup()) return;
    PlayBoard();
}

bool AutoPlayer::AnswerPopup() {
    PopupSystem* popups = Engine::Current().FindObjectOfType<PopupSystem>();
    PopupBase* popup = popups ? popups->GetCurrenPopup() : nullptr;
    if (!popup || !popup->gameObject()->ActiveInHierarchy()) {
        popupSeen = 0;
        return popups && !popups->IsClear();  // a popup still waiting for its delay: hold the board
    }
    popupSeen += Time::unscaledDeltaTime();
    // Returning true keeps the board untouched while the popup is too new or cannot close yet.
    if (popupSeen < popupDelay || !popup->CanClose()) return true;
    std::vector<Button*> buttons = popup->gameObject()->GetComponentsInChildren<Button>();
    std::erase_if(buttons, [](Button* b) { return !b->IsInteractable(); });
    if (buttons.empty()) return true;
    Button* choice = nullptr;
    // The order of preferredButtons decides, not the order on the popup: if the first and second
    // names are both present, the first is tapped. With no name found, the first interactable
    // button is used.
    for (const std::string& name : preferredButtons) {
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->gameObject()->name == name; });
        if (it != buttons.end()) {
            choice = *it;
            break;
        }
    }
    if (!choice) choice = buttons.front();
    Tap(choice->gameObject());
    ++popupsAnswered;
    popupSeen = 0;
    // Must come after Tap, which has just set the cooldown to tapInterval.
    cooldown = popupDelay;
    return true;
}

bool AutoPlayer::PlayBoard() {
    GameBoard* board = GameBoard::Current();
    if (!board || GamePlayLocker::IsLocked() || board->GetTileCount() == 0) return false;
    if (TileController* second = pendingSecond.Get()) {
        // Cleared before the checks, so a pending tile gets one try. It is tapped only while a
        // tile is still selected; otherwise the tap would start a new selection instead of
        // completing the pair. When the checks fail, the code below drops a leftover selection or
        // looks for a new match.
        pendingSecond.Reset();
        if (second->gameObject()->ActiveInHierarchy() && TileMatchManager::SelectedTile()) {
            Tap(second->gameObject());
            return true;
        }
    }
    if (TileController* selected = TileMatchManager::SelectedTile()) {
        // A selection left from before (a level that ended meanwhile): tap it again to let it go.
        Tap(selected->gameObject());
        return true;
    }
    std::optional<Match> match = board->CheckAnyMatch();
    if (!match) return false;
    // The first and last locations of the match are the two tiles to tap.
    TileController* first = board->GetTile(match->locations.front().x, match->locations.front().y);
    TileController* second = board->GetTile(match->locations.back().x, match->locations.back().y);
    if (!first || !second) return false;
    Tap(first->gameObject());
    // The second tap waits for a later Update, once the cooldown set by Tap has run out.
    pendingSecond = Handle<TileController>(second);
    return true;
}

}  // namespace pf
