#pragma once
#include <vector>

#include "engine/routine.h"
#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class Text;

// A small board that shows the connection rule again and again: the first tile is picked, then its
// partner, the path of at most three straight segments is drawn around the tiles in the way, and
// the pair vanishes. It plays while its page is shown.
class ConnectExample : public Component {
public:
    GameObject* first = nullptr;   // the pair that connects
    GameObject* second = nullptr;
    Image* firstTint = nullptr;    // the selection tints over them
    Image* secondTint = nullptr;
    std::vector<GameObject*> path;  // the path's segments, in order
    float step = 0.55f;             // seconds between the steps of the example

    void OnEnable() override;
    // How many times the example has run to its end (tests watch it move).
    int Rounds() const { return rounds; }

private:
    Routine Play();
    void Reset();
    int rounds = 0;
};

// The rules on a few pages: connecting pairs, bombs and hammers, sliding, the boosters.
class PopupHowToPlay : public PopupBase {
public:
    GameObject* main = nullptr;
    std::vector<GameObject*> pages;
    Text* pageText = nullptr;
    Button* previousButton = nullptr;
    Button* nextButton = nullptr;

    void Show() override;
    void Close(bool forceDestroying) override;
    void ShowPage(int page);
    void PreviousPage() { ShowPage(page - 1); }
    void NextPage() { ShowPage(page + 1); }
    int Page() const { return page; }

private:
    int page = 0;
};

}  // namespace pf
