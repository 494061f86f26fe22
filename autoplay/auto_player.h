#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class TileController;
class GameBoard;

// A person at the board, for measuring how hard levels are. Unlike the fixed rhythm, a person takes
// longer to find a pair on a crowded board with few pairs than on an open one with many, taps at an
// uneven pace, sometimes taps the wrong tile, and asks for the hint when a search drags on.
struct PlayerModel {
    std::string name;
    // Median seconds of one tap; each tap time is log-normal around it with this spread (the standard
    // deviation of its logarithm).
    float medianTap = 1.0f;
    float spread = 0.35f;
    // Share of second taps that go wrong: a tile of another picture, or one of the same picture that
    // does not connect.
    float mistakeShare = 0.04f;
    // Seconds of looking after which the hint booster is used, while the player owns one.
    float hintAfter = 15.0f;

    // How much longer than a tap finding the next pair takes: more with the tiles on the board, less
    // with the pairs that connect. 1 on a board of 24 tiles with 3 pairs in view.
    static float SearchFactor(int tiles, int pairs);
};

// Plays the game by itself, as a player would: it waits while the board is locked, taps the two tiles
// of a connectable pair one after the other, and answers dialogs through their buttons (next level
// after a win, continue or replay after a loss). Every tap goes through the engine's input, so it
// reaches the game exactly like a finger. Made once per run and kept across scenes.
class AutoPlayer : public Component {
public:
    // Seconds between two taps, as a quick player's rhythm.
    float tapInterval = 0.2f;
    // Seconds a dialog is left on screen before it is answered.
    float popupDelay = 0.6f;
    // The consent dialog's button the player presses.
    std::string consentButton = "AcceptAllButton";
    // The button that closes the partner's 20-minute invitation.
    std::string invitationCloseButton = "CloseButton";
    // Buttons of a dialog in the order the player prefers them.
    std::vector<std::string> preferredButtons{"NextButton",   "NextLevelButton", "ContinueButton",
                                              "ReplayButton", "ClaimButton",     "OkButton",
                                              "CloseButton"};

    // Wins answered with the next level before the player goes home through the win popup, and the
    // seconds it looks at the home screen before pressing play again.
    int winsBeforeHome = 3;
    float homeDelay = 1.0f;
    std::string homeButton = "Btn_Home";

    // A person's pace instead of the fixed rhythm, with the seed of its own draws (the game's shared
    // generator is left to the game).
    std::optional<PlayerModel> model;
    void SetModel(const PlayerModel& person, std::uint32_t seed);
    int mistakes = 0;
    int hintsUsed = 0;

    int tapsMade = 0;
    int popupsAnswered = 0;
    int homeVisits = 0;

    // The player of this run, made (kept across scenes) when missing.
    static AutoPlayer* Ensure();

    void Update() override;

private:
    bool AnswerConsent();
    bool AnswerCookieNotice();
    bool AnswerPartnerInvitation();
    bool AnswerPopup();
    // On the home screen with nothing open: press play after a look.
    bool PlayHome();
    bool PlayBoard();
    void Tap(GameObject* target);
    // The gameplay features: the first tutorial's forced pairs, the clock overlay, a ticking bomb.
    bool PlayTutorial(GameBoard* board);
    bool DismissClockOverlay();
    bool PickBombPair(GameBoard* board, TileController*& first, TileController*& second);
    void TapPair(TileController* first, TileController* second);
    bool PlayAsPerson(GameBoard* board);
    float DrawTap();
    TileController* WrongTile(GameBoard* board, TileController* first, TileController* second);

    float cooldown = 0;
    float popupSeen = 0;
    float consentSeen = 0;
    float noticeSeen = 0;
    float invitationSeen = 0;
    Handle<TileController> pendingSecond;
    int winsThisVisit = 0;
    float homeSeen = 0;
    int tutorialStepTapped = 0;  // the tutorial step whose pair was tapped (each is tapped once)
    // A person first looks for a pair (or for the hint), then taps it.
    enum class Phase { Look, Hint, Tap };
    Phase phase = Phase::Look;
    bool hinted = false;
    std::mt19937 personRandom;
};

}  // namespace pf
