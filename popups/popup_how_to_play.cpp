/*
 * Pages through the rules and loops an animated example of a connecting pair. ShowPage keeps the
 * page number, the visible page and the arrow buttons in step, and the example starts from its
 * first step when it is enabled.
 */
#include "popups/popup_how_to_play.h"

#include <algorithm>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pf {

void ConnectExample::OnEnable() {
    Reset();
    StartRoutine(Play());
}

void ConnectExample::Reset() {
    for (GameObject* g : {first, second})
        if (g) g->SetActive(true);
    for (Image* tint : {firstTint, secondTint})
        if (tint) tint->gameObject()->SetActive(false);
    for (GameObject* segment : path)
        if (segment) segment->SetActive(false);
}

Routine ConnectExample::Play() {
    for (;;) {
        // Each round starts from the full board, undoing the vanished pair and the drawn path.
        // With a step of 0.55 seconds and three segments a round lasts 6.7 steps, about 3.7
        // seconds.
        Reset();
        co_await Seconds(step);
        if (firstTint) firstTint->gameObject()->SetActive(true);
        co_await Seconds(step);
        if (secondTint) secondTint->gameObject()->SetActive(true);
        co_await Seconds(step * 0.5f);
        // The path grows segment by segment, as the eye follows it.
        for (GameObject* segment : path) {
            if (segment) segment->SetActive(true);
            co_await Seconds(step * 0.4f);
        }
        co_await Seconds(step);
        for (GameObject* g : {first, second})
            if (g) g->SetActive(false);
        for (GameObject* segment : path)
            if (segment) segment->SetActive(false);
        co_await Seconds(step * 2);
        // Counted after the last wait, so a round cut short does not count.
        ++rounds;
    }
}

void PopupHowToPlay::Show() {
    // The first page is chosen before the open animation, so a page left from earlier is not seen.
    ShowPage(0);
    StandardShow(main ? main : gameObject());
}

void PopupHowToPlay::ShowPage(int wanted) {
    const int count = static_cast<int>(pages.size());
    // Requests past either end stay on the nearest page: with four pages, asking for index 4 gives
    // 3. The inner max keeps the upper bound at 0 when there are no pages, as clamp needs its
    // bounds in order.
    page = std::clamp(wanted, 0, std::max(count - 1, 0));
    for (int i = 0; i < count; ++i)
        if (pages[static_cast<std::size_t>(i)]) pages[static_cast<std::size_t>(i)]->SetActive(i == page);
    if (pageText) pageText->SetText(std::to_string(page + 1) + " / " + std::to_string(count));
    if (previousButton) previousButton->interactable = page > 0;
    if (nextButton) nextButton->interactable = page + 1 < count;
}

void PopupHowToPlay::Close(bool forceDestroying) { StandardCloseAndTerminate(main ? main : gameObject(), forceDestroying); }

}  // namespace pf
