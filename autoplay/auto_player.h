#pragma once
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class TileController;
class GameBoard;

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

    float cooldown = 0;
    float popupSeen = 0;
    float consentSeen = 0;
    float noticeSeen = 0;
    float invitationSeen = 0;
    Handle<TileController> pendingSecond;
    int winsThisVisit = 0;
    float homeSeen = 0;
    int tutorialStepTapped = 0;  // the tutorial step whose pair was tapped (each is tapped once)
};

}  // namespace pf
