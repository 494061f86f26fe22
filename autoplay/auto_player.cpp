/*
 * Drives the game by itself with taps injected into the engine's input. Update counts down one
 * shared cooldown and, once it has run out, asks its handlers in order: consent, cookie notice,
 * partner invitation, popup, home screen, board. A handler that returns true has claimed the
 * frame, even if it merely waited, and the later ones are not asked. A board pair takes two turns:
 * the first tile is tapped at once, the second is kept in pendingSecond for a later turn. With a
 * model set, pace and slips are drawn from personRandom instead of following the fixed rhythm.
 */
#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/tutorial_level1.h"
#include "gameplay/tutorial_level3.h"
#include "platform/consent/consent_dialog.h"
#include "shell/loader.h"
#include "shell/ui_cookie.h"
#include "popups/popup_base.h"
#include "popups/blocking_image.h"
#include "popups/popup_system.h"
#include "services/manager_quenta.h"
#include "shell/game_start_controller.h"
#include "data/user_data.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {

// Both ratios go through a square root, so four times the tiles doubles the search: 96 tiles with
// 3 pairs give 2, and 12 pairs at that size bring it back to 1. The max calls keep zero out of the
// division, and the clamp bounds extremes: 6 tiles with 12 pairs would give 0.25 and yield 0.4.
float PlayerModel::SearchFactor(int tiles, int pairs) {
    const float crowd = std::sqrt(static_cast<float>(std::max(tiles, 2)) / 24.0f);
    const float choice = std::sqrt(3.0f / static_cast<float>(std::max(pairs, 1)));
    return std::clamp(crowd * choice, 0.4f, 4.0f);
}

// Starts the person at Look with no hint pending, so a phase left by an earlier model does not
// carry over. The same seed restarts the same sequence of draws.
void AutoPlayer::SetModel(const PlayerModel& person, std::uint32_t seed) {
    model = person;
    personRandom.seed(seed);
    phase = Phase::Look;
    hinted = false;
}

// A log-normal with mean 0 has median 1, so medianTap scales it directly. With spread 0.35, one
// deviation up is about 1.42 times the median and one down about 0.70. The model must be set
// before calling.
float AutoPlayer::DrawTap() {
    std::lognormal_distribution<float> tap(0.0f, model->spread);
    return model->medianTap * tap(personRandom);
}

AutoPlayer* AutoPlayer::Ensure() {
    if (AutoPlayer* p = Engine::Current().FindObjectOfType<AutoPlayer>()) return p;
    GameObject* object = GameObject::Create("AutoPlayer");
    DontDestroyOnLoad(object);
    return object->AddComponent<AutoPlayer>();
}

// Sets the cooldown to tapInterval, so a caller that wants another pause has to assign cooldown
// after this call, not before.
void AutoPlayer::Tap(GameObject* target) {
    Input::InjectTap(target);
    ++tapsMade;
    cooldown = tapInterval;
}

void AutoPlayer::Update() {
    // Real time: a frozen game clock (time scale 0) must not freeze the player too.
    cooldown -= Time::unscaledDeltaTime();
    // The handlers' "seen" timers advance only past this point, so they add to the cooldown. After
    // a popup is answered, the next one waits 0.6 s of cooldown and then 0.6 s of popupSeen with
    // the default delay.
    if (cooldown > 0) return;
    if (AnswerConsent()) return;
    if (AnswerCookieNotice()) return;
    if (AnswerPartnerInvitation()) return;
    if (AnswerPopup()) return;
    if (PlayHome()) return;
    PlayBoard();
}

bool AutoPlayer::AnswerConsent() {
    // The consent dialog sits above everything and waits for an answer before the game is usable.
    ConsentDialog* dialog = Engine::Current().FindObjectOfType<ConsentDialog>();
    // Zeroing the timer here gives the next dialog its full delay instead of the remainder of an
    // earlier one.
    if (!dialog || dialog->Answered()) {
        consentSeen = 0;
        return false;
    }
    consentSeen += Time::unscaledDeltaTime();
    if (consentSeen < popupDelay) return true;
    consentSeen = 0;
    Log::Debug("Auto player answers the consent dialog with " + consentButton);
    // AcceptAll is the fallback when no object has the configured name; it does not count as a tap
    // and sets no cooldown.
    if (GameObject* button = Engine::Current().FindObject(consentButton)) Tap(button);
    else dialog->AcceptAll();
    return true;
}

bool AutoPlayer::AnswerCookieNotice() {
    // Where no consent dialog is needed, a first launch shows the cookie notice over everything.
    Loader* loader = Loader::Current();
    GameObject* notice = loader ? loader->menuCookie : nullptr;
    if (!notice || !notice->ActiveInHierarchy()) {
        noticeSeen = 0;
        return false;
    }
    noticeSeen += Time::unscaledDeltaTime();
    if (noticeSeen < popupDelay) return true;
    noticeSeen = 0;
    GameObject* next = Engine::Current().FindObject("ContinueButton");
    // ContinueButton is also among the popup button names, so the parent check makes sure this one
    // belongs to the cookie notice. If neither button is found, the frame is still claimed and the
    // search repeats after another popupDelay.
    if (next && next->GetComponentInParent<UI_Cookie>()) Tap(next);
    else if (GameObject* accept = Engine::Current().FindObject("AcceptButton")) Tap(accept);
    return true;
}

bool AutoPlayer::AnswerPartnerInvitation() {
    // The partner's invitation lives on its own canvas above the game, outside the popup system, and
    // holds a level in play until it is closed: a player closes it with its cross (the partner app is
    // not what this player came for).
    GameObject* owner = Engine::Current().FindObject(ManagerQuenta::kObjectName);
    ManagerQuenta* partner = owner ? owner->GetComponent<ManagerQuenta>() : nullptr;
    GameObject* invitation = partner ? partner->popUp20Minutes.Get() : nullptr;
    if (!invitation || !invitation->ActiveInHierarchy()) {
        invitationSeen = 0;
        return false;
    }
    invitationSeen += Time::unscaledDeltaTime();
    if (invitationSeen < popupDelay) return true;
    invitationSeen = 0;
    GameObject* close = invitation->FindChild("Panel/" + invitationCloseButton);
    // The timer was just zeroed, so a missing or hidden cross is looked for again after a further
    // popupDelay, with the game held meanwhile.
    if (!close || !close->ActiveInHierarchy()) return true;
    Log::Debug("Auto player closes the partner invitation with " + invitationCloseButton);
    Tap(close);
    ++popupsAnswered;
    cooldown = popupDelay;
    return true;
}

bool AutoPlayer::AnswerPopup() {
    PopupSystem* popups = Engine::Current().FindObjectOfType<PopupSystem>();
    PopupBase* popup = popups ? popups->GetCurrenPopup() : nullptr;
    if (!popup || !popup->gameObject()->ActiveInHierarchy()) {
        popupSeen = 0;
        return popups && !popups->IsClear();  // a popup still waiting for its delay: hold the board
    }
    popupSeen += Time::unscaledDeltaTime();
    // popupSeen keeps growing while CanClose is false, so the answer follows as soon as closing is
    // allowed.
    if (popupSeen < popupDelay || !popup->CanClose()) return true;
    std::vector<Button*> buttons = popup->gameObject()->GetComponentsInChildren<Button>();
    std::erase_if(buttons, [](Button* b) { return !b->IsInteractable(); });
    if (buttons.empty()) {
        // A popup without buttons (a message) closes as a player closes it: a tap beside it.
        if (popups->backBlocker && popups->backBlocker->gameObject()->ActiveInHierarchy()) {
            Tap(popups->backBlocker->gameObject());
            popupSeen = 0;
            cooldown = popupDelay;
        }
        return true;
    }
    Button* choice = nullptr;
    // The names form the outer loop, so the preference order wins over the order of the buttons in
    // the popup: with ReplayButton and CloseButton both present, ReplayButton is taken.
    for (const std::string& name : preferredButtons) {
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->gameObject()->name == name; });
        if (it != buttons.end()) {
            choice = *it;
            break;
        }
    }
    // The type test comes first, so the counter moves only for win popups, once per answer. With
    // winsBeforeHome at 3, two wins take the usual choice and the third goes home. Without a home
    // button the count stays, and the next win tries again.
    if (popup->GetType() == PopupType::GameWin && ++winsThisVisit >= winsBeforeHome) {
        auto home = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->gameObject()->name == homeButton; });
        if (home != buttons.end()) {
            choice = *home;
            winsThisVisit = 0;
        }
    }
    // The list is not empty here, so a popup with none of the preferred names still gets an
    // answer.
    if (!choice) choice = buttons.front();
    Log::Debug("Auto player answers " + std::string(ToString(popup->GetType())) + " with " + choice->gameObject()->name);
    Tap(choice->gameObject());
    ++popupsAnswered;
    popupSeen = 0;
    cooldown = popupDelay;
    return true;
}

bool AutoPlayer::PlayHome() {
    GameStartController* home = GameStartController::instance.Live();
    if (!home || !home->gameObject()->ActiveInHierarchy()) {
        homeSeen = 0;
        return false;
    }
    homeSeen += Time::unscaledDeltaTime();
    if (homeSeen < homeDelay) return true;
    GameObject* play = Engine::Current().FindObject("PlayButton");
    if (!play) return true;
    Tap(play);
    ++homeVisits;
    homeSeen = 0;
    // Replaces the short tapInterval, which could otherwise let play be looked for again before
    // the scene changes.
    cooldown = 1.0f;  // the play scene is on its way
    return true;
}

// The order matters: the overlay is handled even while the board is locked, a half-finished pair
// is completed before a new one is chosen, and the tutorial's script comes before free play. A
// person's turn does not fall through to the fixed rhythm.
bool AutoPlayer::PlayBoard() {
    if (DismissClockOverlay()) return true;
    GameBoard* board = GameBoard::Current();
    if (!board || GamePlayLocker::IsLocked() || board->GetTileCount() == 0) return false;
    if (TileController* second = pendingSecond.Get()) {
        pendingSecond.Reset();
        // The second tap makes sense only while the first tile is still selected. If the second
        // tile has gone but a selection remains, the next block releases it; otherwise a new pair
        // is picked in this same call.
        if (second->gameObject()->ActiveInHierarchy() && TileMatchManager::SelectedTile()) {
            Tap(second->gameObject());
            // A person starts looking for the next pair once the board has settled.
            if (model) cooldown = 0;
            return true;
        }
    }
    if (TileController* selected = TileMatchManager::SelectedTile()) {
        // A selection left from before (a level that ended meanwhile): tap it again to let it go.
        Tap(selected->gameObject());
        return true;
    }
    if (PlayTutorial(board)) return true;
    if (model) return PlayAsPerson(board);
    TileController* first = nullptr;
    TileController* second = nullptr;
    if (PickBombPair(board, first, second)) {
        TapPair(first, second);
        return true;
    }
    std::optional<Match> match = board->CheckAnyMatch();
    if (!match) return false;
    // The ends of the match's location list are the two tiles to join.
    first = board->GetTile(match->locations.front().x, match->locations.front().y);
    second = board->GetTile(match->locations.back().x, match->locations.back().y);
    if (!first || !second) return false;
    TapPair(first, second);
    return true;
}

void AutoPlayer::TapPair(TileController* first, TileController* second) {
    Tap(first->gameObject());
    pendingSecond = Handle<TileController>(second);
}

// Runs one phase per call and uses cooldown as the thinking time before the next. Look sets the
// search time, an optional Hint presses the booster, and Tap chooses a pair and taps its first
// tile. PlayBoard sends the second tile and zeroes the cooldown, so the next Look can follow at
// once.
bool AutoPlayer::PlayAsPerson(GameBoard* board) {
    struct Pair {
        TileController* a;
        TileController* b;
    };
    std::vector<Pair> pairs;
    // Collected anew in each phase, because the board may have changed during the wait. Starting j
    // after i tests each couple once: a group of 4 tiles gives 6 checks.
    for (const TileGroups::Group& group : board->GetTileGroups().Groups())
        for (std::size_t i = 0; i < group.tiles.size(); ++i)
            for (std::size_t j = i + 1; j < group.tiles.size(); ++j) {
                TileController* a = group.tiles[i];
                TileController* b = group.tiles[j];
                if (board->FindMatch(a->x, a->y, b->x, b->y)) pairs.push_back({a, b});
            }
    if (pairs.empty()) return false;  // the board shuffles itself

    switch (phase) {
        case Phase::Look: {
            const float look = DrawTap() * PlayerModel::SearchFactor(board->GetTileCount(), static_cast<int>(pairs.size()));
            const bool ownsHint = UserData::current && UserData::current->boosterData.findMatchCount > 0;
            GameObject* hint = Engine::Current().FindObject("BoosterFindMatch");
            Button* button = hint ? hint->GetComponent<Button>() : nullptr;
            // The person gives up at hintAfter rather than waiting out the whole look.
            // SearchFactor stops at 4, so with the default 15 s a tap draw above 3.75 s is needed
            // to get here.
            if (look > model->hintAfter && ownsHint && button && button->IsInteractable()) {
                phase = Phase::Hint;
                cooldown = model->hintAfter;
            } else {
                phase = Phase::Tap;
                cooldown = look;
            }
            return true;
        }
        case Phase::Hint: {
            phase = Phase::Tap;
            if (GameObject* hint = Engine::Current().FindObject("BoosterFindMatch")) {
                Tap(hint);
                ++hintsUsed;
                hinted = true;
            }
            cooldown = DrawTap();
            return true;
        }
        case Phase::Tap: break;
    }
    phase = Phase::Look;
    TileController* first = nullptr;
    TileController* second = nullptr;
    // A joinable bomb pair outranks the hinted one, and a random connectable pair is the last
    // resort. PickBombPair leaves both pointers null on failure, which the later test relies on.
    if (!PickBombPair(board, first, second)) {
        if (std::optional<Match> match = hinted ? board->CheckAnyMatch() : std::nullopt) {
            // The hint draws the first pair of the board's own scan.
            first = board->GetTile(match->locations.front().x, match->locations.front().y);
            second = board->GetTile(match->locations.back().x, match->locations.back().y);
        }
        if (!first || !second) {
            const Pair& p = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(personRandom)];
            first = p.a;
            second = p.b;
        }
    }
    hinted = false;
    // A share of 0.04 is about one pair in 25. When WrongTile finds no candidate, the right tile
    // stays and no mistake is counted.
    if (std::uniform_real_distribution<float>(0, 1)(personRandom) < model->mistakeShare)
        if (TileController* wrong = WrongTile(board, first, second)) {
            second = wrong;
            ++mistakes;
        }
    TapPair(first, second);
    // Overrides the tapInterval set by the first tap, so the gap before the second tile is a
    // personal draw as well.
    cooldown = DrawTap();
    return true;
}

TileController* AutoPlayer::WrongTile(GameBoard* board, TileController* first, TileController* second) {
    // Half the slips take a tile of the same picture that does not connect, when there is one; the
    // others a tile of another picture.
    std::vector<TileController*> samePicture, otherPicture;
    for (const TileGroups::Group& group : board->GetTileGroups().Groups())
        for (TileController* t : group.tiles) {
            // A third tile of the same picture that does connect goes into neither list, since
            // tapping it would be a valid match.
            if (t == first || t == second) continue;
            if (t->id == first->id) {
                if (!board->FindMatch(first->x, first->y, t->x, t->y)) samePicture.push_back(t);
            } else {
                otherPicture.push_back(t);
            }
        }
    // The coin is tossed only when both lists have tiles; otherwise the one that has some is used,
    // and two empty lists give null.
    const bool same = !samePicture.empty() && (otherPicture.empty() || personRandom() % 2 == 0);
    std::vector<TileController*>& from = same ? samePicture : otherPicture;
    if (from.empty()) return nullptr;
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(personRandom)];
}

bool AutoPlayer::PlayTutorial(GameBoard* board) {
    // Only the tutorial's pair can be tapped while it runs: follow its script, failed tries included,
    // tapping each step's pair once and waiting while its guide and pause run.
    TutorialLevel1* tutorial = Engine::Current().FindObjectOfType<TutorialLevel1>();
    const int step = tutorial ? tutorial->CurrentStep() : 0;
    if (step <= 0) {
        tutorialStepTapped = 0;
        return false;
    }
    // Holding the board here does not block the step's second tile, because PlayBoard sends
    // pendingSecond before asking the tutorial.
    if (step == tutorialStepTapped) return true;
    const auto& script = TutorialLevel1::Script();
    // Steps count from 1, so step 1 reads script[0]. A step past the end returns false and leaves
    // the board to ordinary play.
    if (step > static_cast<int>(script.size())) return false;
    const TutorialLevel1::Step& s = script[static_cast<std::size_t>(step - 1)];
    TileController* first = board->GetTile(s.a.x, s.a.y);
    TileController* second = board->GetTile(s.b.x, s.b.y);
    if (!first || !second) return false;
    // Recorded only once both tiles are found, so a step whose tiles are missing is tried again.
    tutorialStepTapped = step;
    TapPair(first, second);
    return true;
}

bool AutoPlayer::DismissClockOverlay() {
    TutorialLevel3* overlay = Engine::Current().FindObjectOfType<TutorialLevel3>();
    if (!overlay) return false;
    if (overlay->canContinue) {
        if (GameObject* dim = overlay->gameObject()->FindChild("Dim")) Tap(dim);
        else overlay->Continue();
    }
    return true;  // the overlay covers the board until it goes
}

bool AutoPlayer::PickBombPair(GameBoard* board, TileController*& first, TileController*& second) {
    // A ticking bomb loses the level: clear its tile first when its pair can be joined.
    for (BombController* bomb : Engine::Current().FindObjectsOfType<BombController>()) {
        TileController* tile = bomb->tile;
        // Skips a bomb whose tile is gone, hidden or no longer the one the board holds at its
        // position. Among the rest, the first that can be joined is taken, whatever its remaining
        // time.
        if (!tile || !tile->gameObject()->ActiveInHierarchy() || board->GetTile(tile->x, tile->y) != tile) continue;
        const std::vector<TileController*>* group = board->GetTileGroups().Find(tile->id);
        if (!group) continue;
        for (TileController* other : *group)
            if (other != tile && board->FindMatch(tile->x, tile->y, other->x, other->y)) {
                first = tile;
                second = other;
                return true;
            }
    }
    return false;
}

}  // namespace pf
