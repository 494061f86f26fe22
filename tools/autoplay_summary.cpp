// Plays the first levels of the game headless with the self-playing driver, from a fresh player, and
// prints how each level went: wins, losses by time and by bomb, and the game time it took.
//
//   autoplay_summary [levels=40] [seed=1] [minutes-per-level=20] [seconds-between-taps]
//
// A slower driver (more seconds between taps than its quick default) runs into time-outs and bombs,
// and shows that the losses are replayed.
//
// A level that neither ends in a win nor gets replayed within its minutes is reported as stuck, and
// the run stops there (exit code 1).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "content/play_scene.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gameplay/bomb_controller.h"
#include "popups/popup_system.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

using namespace pf;

namespace {

// A plain dialog with one button, for level-end popups the scene does not hold yet: it does what the
// real dialog's chosen button does, so the run can go on.
class StandInPopup : public PopupBase {
public:
    // Run after the dialog has closed; it may be empty, in which case the button only closes.
    std::function<void()> action;
    void Show() override { canClose = true; }
};

// The builder runs later, once per dialog made, so it captures its arguments by value. Only the
// pointer of buttonName is copied, so the text must outlive the prefab; string literals do.
Prefab StandIn(const char* buttonName, std::function<void()> action) {
    return Prefab{"StandIn", [buttonName, action](GameObject& g) {
                      g.EnsureRect().StretchToParent();
                      auto* popup = g.AddComponent<StandInPopup>();
                      popup->action = action;
                      GameObject* b = GameObject::CreateUI(buttonName, &g);
                      b->EnsureRect().sizeDelta = {400, 160};
                      auto* image = b->AddComponent<Image>();
                      image->raycastTarget = true;
                      auto* button = b->AddComponent<Button>();
                      button->targetGraphic = image;
                      // The click listener holds a handle rather than the raw pointer, so a click
                      // that arrives after the dialog is destroyed does nothing.
                      Handle<StandInPopup> h(popup);
                      button->onClick.AddListener([h] {
                          if (StandInPopup* p = h.Get()) {
                              // Copied before closing, because closing may take the popup and its
                              // stored action with it.
                              auto act = p->action;
                              p->CloseInternal();
                              if (act) act();
                          }
                      });
                  }};
}

void AddMissingLevelEndPopups(PopupSystem* popups) {
    const std::vector<std::pair<PopupType, Prefab>> standIns = {
        {PopupType::GameWin, StandIn("NextButton", [] { GamePlayState::NextLevel(); })},
        {PopupType::AskContinue, StandIn("ReplayButton", [] { GamePlayState::Restart(); })},
        {PopupType::GameLose, StandIn("ReplayButton", [] { GamePlayState::Restart(); })},
    };
    bool added = false;
    for (const auto& [type, prefab] : standIns)
        if (!popups->popupTable.contains(type)) {
            // This fills only the pool. The lookup table checked above does not know the new entry
            // until RebuildTable runs after the loop.
            popups->popupPool.data.push_back({type, prefab});
            // Static, so the note is printed once per popup type for the whole run, although this
            // function runs again for each play scene loaded.
            static std::set<PopupType> told;
            if (told.insert(type).second)
                std::printf("(the scene has no %s popup: a stand-in with its main button is used)\n", ToString(type));
            added = true;
        }
    if (added) popups->RebuildTable();
}

// One row of the final table, kept per level number. Replays add to the same row, so the losses of
// several attempts pile up before the win.
struct LevelTally {
    int timeLosses = 0;
    int bombLosses = 0;
    int bombsPlaced = 0;
    int hammerWaves = 0;
    // Game time from first reaching the level to leaving it or giving up, replays included.
    double seconds = 0;
    bool won = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 here, which asks for no levels at all.
    const int levels = argc > 1 ? std::atoi(argv[1]) : 40;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const double minutesPerLevel = argc > 3 ? std::atof(argv[3]) : 20.0;
    // A negative value means no interval was given; only a positive one replaces the driver's own
    // default.
    const float tapInterval = argc > 4 ? static_cast<float>(std::atof(argv[4])) : -1.f;

    namespace fs = std::filesystem;
    // The seed names the folder, so runs at the same time need different seeds or they would wipe
    // each other's player.
    const fs::path data = fs::temp_directory_path() / ("pairflow-autoplay-" + std::to_string(seed));
    std::error_code ec;
    // Leftovers of an earlier run would make the player start at a later level. The error code
    // keeps a missing folder from throwing.
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    DataDir::Set(data / "");  // the player's file name is appended to this text as it is
    if (const char* assets = std::getenv("PF_ASSETS")) Resources::SetRoot(assets);
    else Resources::SetRoot(Resources::SourceRoot());
    // Only the presence of the variable counts, so even PF_VERBOSE=0 turns the log on.
    Log::SetStderr(std::getenv("PF_VERBOSE") != nullptr);
    Log::SetVerbose(std::getenv("PF_VERBOSE") != nullptr);
    // Seeded before the engine and the scenes exist, so random choices made while loading also
    // follow the seed.
    Random::Seed(seed);

    int exitCode = 0;
    std::map<int, LevelTally> tally;
    {
        // Lives in its own block, so the engine and its scenes are gone before the player data is
        // unloaded and the folder deleted at the end.
        Engine engine(EngineConfig{});
        // Every scene of the game: the driver goes home now and then and presses play again.
        RegisterGameScenes(engine.Scenes());
        // The play flags belong to the run and not to a scene, so this pause still holds when the
        // scene comes up.
        GamePlayState::Pause();
        if (!engine.Scenes().LoadSceneNow("GamePlayScene")) {
            std::fprintf(stderr, "autoplay_summary: the play scene did not load\n");
            return 2;
        }
        AutoPlayer* driver = AutoPlayer::Ensure();
        if (tapInterval > 0) driver->tapInterval = tapInterval;

        int level = UserData::current ? UserData::current->userStatus.level : 1;
        // Declared outside the lambda so that the subscription lasts beyond the call; each new
        // play scene puts its own in its place.
        Subscription timeUps;
        // Each scene has its own popup system: watch the one of every play scene that loads.
        auto watchPopups = [&] {
            PopupSystem* popups = PopupSystem::Instance();
            if (!popups) return;
            AddMissingLevelEndPopups(popups);
            // Level is captured by reference, so a time-out counts for the level being played when
            // the popup shows, not the one at subscription.
            timeUps = popups->ShowPopupEvent().Subscribe([&](PopupBase* popup) {
                if (popup && popup->GetType() == PopupType::AskContinue) ++tally[level].timeLosses;
            });
        };
        // The first play scene loaded before the handler below was registered, so it has to be
        // hooked up by hand.
        watchPopups();
        engine.Scenes().OnSceneLoaded([&](const std::string& name) {
            if (name == "GamePlayScene") watchPopups();
        });
        // Bombs whose present explosion is already counted. The pointers here and in the maps
        // below serve as keys only and are never followed.
        std::set<const BombController*> exploded;
        std::map<const BombController*, const TileController*> carrying;
        std::map<const BombController*, int> tapsAtPlacing;
        std::map<const BombController*, int> joinableFrames, hiddenFrames;
        // Hammer waves are counted from the log text alone, so changing the wording "Hammer size:
        // " where it is logged would turn that column to zero.
        LogCapture lines;
        std::size_t linesSeen = 0;
        double levelStart = Time::time();
        const double frame = 1.0 / 60.0;
        while (level <= levels) {
            engine.Step(frame);
            // linesSeen carries over from frame to frame, so each captured line is examined once.
            for (; linesSeen < lines.Lines().size(); ++linesSeen)
                if (lines.Lines()[linesSeen].find("Hammer size: ") != std::string::npos) ++tally[level].hammerWaves;
            for (BombController* bomb : engine.FindObjectsOfType<BombController>()) {
                // A new map entry starts as null, so a bomb without a tile is not counted on first
                // sight. A bomb that goes from one tile to another counts as two placings.
                if (carrying[bomb] != bomb->tile) {
                    carrying[bomb] = bomb->tile;
                    ++tally[level].bombsPlaced;
                    tapsAtPlacing[bomb] = driver->tapsMade;
                }
            }
            // Optional diagnosis: measures for how many frames each live bomb could have been
            // cleared, to tell a slow driver from a bomb that had no chance.
            if (std::getenv("PF_EXPLAIN_BOMBS"))
                for (BombController* bomb : engine.FindObjectsOfType<BombController>())
                    if (GameBoard* board = GameBoard::Current(); board && bomb->tile && !bomb->HasExploded()) {
                        const auto* group = board->GetTileGroups().Find(bomb->tile->id);
                        bool joinable = false;
                        if (group)
                            for (TileController* other : *group)
                                joinable |= other != bomb->tile &&
                                            board->FindMatch(bomb->tile->x, bomb->tile->y, other->x, other->y).has_value();
                        // Frames with locked input are left out, because SelectTile ignores taps
                        // then and the pair could not have been joined.
                        if (joinable && !GamePlayLocker::IsLocked()) ++joinableFrames[bomb];
                        if (!bomb->tile->gameObject()->ActiveInHierarchy()) ++hiddenFrames[bomb];
                    }
            // Traces a single level, printing a line only when the tap count has changed instead
            // of sixty lines a second.
            if (const char* trace = std::getenv("PF_TRACE_LEVEL"); trace && std::atoi(trace) == level) {
                // Starts at -1, a count the driver cannot have, so the first traced frame prints
                // even before any tap.
                static int lastTaps = -1;
                if (driver->tapsMade != lastTaps) {
                    lastTaps = driver->tapsMade;
                    TileController* sel = TileMatchManager::SelectedTile();
                    std::printf("    t=%.2f taps=%d selected=%s", Time::time(), lastTaps,
                                sel ? (std::to_string(sel->x) + "," + std::to_string(sel->y)).c_str() : "-");
                    for (BombController* bomb : engine.FindObjectsOfType<BombController>())
                        if (bomb->tile) std::printf(" bomb=%d,%d t=%.2f", bomb->tile->x, bomb->tile->y, bomb->time);
                    std::printf("\n");
                }
            }
            for (BombController* bomb : engine.FindObjectsOfType<BombController>(true)) {
                if (bomb->HasExploded()) {
                    // A bomb stays exploded over many frames; insert reports true only for the
                    // first, so one explosion is one loss.
                    if (exploded.insert(bomb).second) {
                        ++tally[level].bombLosses;
                        if (std::getenv("PF_EXPLAIN_BOMBS") && bomb->tile)
                            if (GameBoard* board = GameBoard::Current()) {
                                const auto* group = board->GetTileGroups().Find(bomb->tile->id);
                                // Worked out afresh for the moment of the explosion, while
                                // joinableFrames tells how often a partner was within reach
                                // earlier.
                                bool joinable = false;
                                if (group)
                                    for (TileController* other : *group)
                                        joinable |= other != bomb->tile &&
                                                    board->FindMatch(bomb->tile->x, bomb->tile->y, other->x, other->y).has_value();
                                PopupSystem* popups = PopupSystem::Instance();
                                // Taps are counted since the bomb got its tile: placed at 40 taps
                                // and going off at 52 prints 12.
                                std::printf("  level %d: bomb went off after %d taps (joinable %d frames, hidden %d) on a tile %s, %d tiles left, input %s, %s\n", level,
                                            driver->tapsMade - tapsAtPlacing[bomb],
                                            // frames of its life it could have been cleared / its tile was hidden
                                            joinableFrames[bomb], hiddenFrames[bomb],
                                            joinable ? "that could be joined" : "with no joinable partner",
                                            board->GetTileCount(), GamePlayLocker::IsLocked() ? "locked" : "free",
                                            popups && popups->GetCurrenPopup() ? ToString(popups->GetCurrenPopup()->GetType()) : "no popup");
                            }
                    }
                } else {
                    // Once the bomb is no longer exploded, as when it is used again, it is
                    // forgotten here so that its next explosion counts.
                    exploded.erase(bomb);
                }
            }
            // A win shows only as a change of the player's stored level. This check comes last in
            // the frame, so whatever happened in the winning frame still goes to the old level's
            // row.
            const int now = UserData::current ? UserData::current->userStatus.level : level;
            if (now != level) {
                tally[level].won = true;
                tally[level].seconds = Time::time() - levelStart;
                levelStart = Time::time();
                level = now;
            } else if (Time::time() - levelStart > minutesPerLevel * 60) {
                tally[level].seconds = Time::time() - levelStart;
                std::printf("level %d: stuck after %.0f s of play\n", level, tally[level].seconds);
                // Lists the open popups, and below the tiles and the input lock, since these show
                // what the run was waiting for.
                if (PopupSystem* popups = PopupSystem::Instance())
                    for (const auto& r : popups->popupInfoList)
                        std::printf("  open popup: %s\n", ToString(r->type));
                if (GameBoard* board = GameBoard::Current())
                    std::printf("  tiles left: %d, input %s\n", board->GetTileCount(),
                                GamePlayLocker::IsLocked() ? "locked" : "free");
                exitCode = 1;
                break;
            }
        }
    }

    int wins = 0, timeLosses = 0, bombLosses = 0;
    double seconds = 0;
    std::printf("level  result  time-outs  bomb-losses  bombs-placed  hammer-waves  seconds\n");
    for (const auto& [n, t] : tally) {
        // Indexing the tally creates rows on demand, so any row beyond the requested levels is
        // kept out of both the table and the totals.
        if (n > levels) continue;
        std::printf("%5d  %-6s  %9d  %11d  %12d  %12d  %7.1f\n", n, t.won ? "won" : "-", t.timeLosses, t.bombLosses,
                    t.bombsPlaced, t.hammerWaves, t.seconds);
        // The flag adds as 0 or 1.
        wins += t.won;
        timeLosses += t.timeLosses;
        bombLosses += t.bombLosses;
        seconds += t.seconds;
    }
    std::printf("summary: %d levels won of %d, %d losses by time, %d losses by bomb, %.0f s of game time\n", wins,
                levels, timeLosses, bombLosses, seconds);
    // The player's data and preferences are let go while their folder still exists; only then is
    // it deleted.
    UserData::Unload();
    PlayerPrefs::Unload();
    fs::remove_all(data, ec);
    return exitCode;
}
