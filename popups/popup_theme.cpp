/*
 * Lays the pool's themes out as a two-column grid of tappable pictures and frames one of them.
 * Show sizes and fills the cells, wires each tap to SelectTheme, then calls it itself for the
 * stored theme. SelectTheme just moves the frame and remembers the id in selectedId. Close writes
 * that id into decorData before asking the background to update.
 */
#include "popups/popup_theme.h"

#include <algorithm>

#include "data/user_data.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "presentation/background_controller.h"
#include "presentation/theme_pool.h"

namespace pf {

void PopupTheme::Show() {
    StandardShow(gameObject());
    if (!themePool || !widthSampler) return;

    const float W = widthSampler->EnsureRect().sizeDelta.x;
    // Two cells, a gap of 15 and a margin of 15 at either side fill the width: W = 645 gives a =
    // 300, with cell centres at x = -157.5 and 157.5.
    const float a = (W - 30 - 15) * 0.5f;
    const float b = a / themeRatio;
    std::size_t count = themePool->data.size();
    if (themeImages.size() < count) {
        // More themes than picture slots: the extra themes cannot be shown (and are not offered).
        Log::Error("PopupTheme: " + std::to_string(count) + " themes but only " +
                   std::to_string(themeImages.size()) + " picture slots");
        count = themeImages.size();
    }
    Handle<PopupTheme> self(this);
    for (std::size_t k = 0; k < count; ++k) {
        ThemePool::ThemeInfo& theme = themePool->data[k];
        // The index ties a theme to its picture slot; the framing step at the end of Show relies
        // on it.
        theme.index = static_cast<int>(k);
        Image* picture = themeImages[k];
        if (!picture) continue;
        RectTransform& r = picture->gameObject()->EnsureRect();
        r.sizeDelta = {a, b};
        float x = (k % 2 == 0 ? -1.f : 1.f) * (a / 2 + 7.5f);
        float y = -15 - b / 2 - (b + 15) * static_cast<float>(k / 2);
        r.anchoredPosition = {x, y};
        picture->SetSprite(theme.icon);
        if (auto* button = picture->gameObject()->GetComponent<Button>()) {
            std::string id = theme.id;
            GameObject* cell = picture->gameObject();
            Handle<GameObject> cellHandle(cell);
            // The listener holds handles and its own copy of the id, so a tap arriving after the
            // popup is gone does nothing.
            button->onClick.AddListener([self, id, cellHandle] {
                if (PopupTheme* p = self.Get()) p->SelectTheme(id, cellHandle.Get());
            });
        }
    }
    // Rounds up, so 5 themes take 3 rows and a height of 3b + 60.
    int rows = static_cast<int>((count + 1) / 2);
    RectTransform& area = widthSampler->EnsureRect();
    area.sizeDelta = {area.sizeDelta.x,
                      b * static_cast<float>(rows) + 30 + static_cast<float>(std::max(rows - 1, 0)) * 15};
    if (selectedThemeImage)
        selectedThemeImage->gameObject()->EnsureRect().sizeDelta = {a * 1.05f, b * 1.035f};

    if (!UserData::current) UserData::Load(false);
    decorData = &UserData::current->decorData;
    if (decorData->currentThemeID.empty() && !themePool->data.empty())
        decorData->currentThemeID = themePool->data.front().id;
    ThemePool::ThemeInfo* currentTheme = themePool->GetThemeInfo(decorData->currentThemeID);
    // A stored id the pool does not know (an old save) frames the first theme.
    if (!currentTheme && !themePool->data.empty()) currentTheme = &themePool->data.front();
    // If this fails, selectedId is left as it was; Close skips an empty one and so keeps the
    // stored id.
    if (currentTheme && currentTheme->index >= 0 && static_cast<std::size_t>(currentTheme->index) < count)
        SelectTheme(currentTheme->id,
                    themeImages[static_cast<std::size_t>(currentTheme->index)]->gameObject());
}

void PopupTheme::SelectTheme(const std::string& id, GameObject* rectangle) {
    if (selectedThemeImage && rectangle)
        selectedThemeImage->gameObject()->EnsureRect().anchoredPosition =
            rectangle->EnsureRect().anchoredPosition;
    selectedId = id;
}

void PopupTheme::Close(bool forceDestroying) {
    Handle<PopupTheme> self(this);
    StandardClose(gameObject(), [self, forceDestroying] { self->TerminateInternal(forceDestroying); });
    // Committed at once, whatever closed the popup; the play background changes as the popup leaves.
    if (decorData && !selectedId.empty()) decorData->currentThemeID = selectedId;
    if (BackgroundController::current) BackgroundController::current->UpdateBackGroundSprite();
}

}  // namespace pf
