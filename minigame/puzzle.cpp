/*
 * Fills a container with sixteen boxes cloned from one template when the scene starts.
 */
#include "minigame/puzzle.h"

#include "minigame/number_box.h"

namespace pf {

void Puzzle::Start() {
    if (!boxTemplate) return;
    int n = 1;
    // Cells lie two units apart: the seventh box has y = 1, x = 4 and takes sprites[6].
    for (int y = 3; y >= -3; y -= 2)
        for (int x = 0; x <= 6; x += 2, ++n) {
            GameObject* box = Instantiate(boxTemplate, parent.Get());
            box->transform.localPosition = {static_cast<float>(x), static_cast<float>(y), 0};
            box->transform.localRotation = 0;
            if (auto* number = box->GetComponent<NumberBox>()) number->Init(x, y, n, sprites[n - 1]);
        }
}

}  // namespace pf
