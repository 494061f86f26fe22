/*
 * Animates the partner toast and invitation with one shared pop-in; the toast then times its own
 * removal, while the invitation pauses a running level until it is disabled.
 */
#include "services/manager_quenta_popups.h"

#include "engine/tween.h"
#include "engine/ui/ui_group.h"
#include "tiles/game_play_state.h"

namespace pf {
namespace {

void PopIn(GameObject* g, float duration) {
    // Tweens left from an earlier showing would pull scale and alpha against the new ones.
    Tween::KillAll(g);
    g->transform.localScale = {0.7f, 0.7f};
    Tween::Scale(g, 1.f, duration).SetEase(Ease::OutBack);
    if (auto* group = g->GetComponent<UIGroup>()) {
        group->alpha = 0;
        // The fade ends before the scaling does: 0.18 s of 0.3 s for the toast.
        Tween::To(g, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.f, duration * 0.6f);
    }
}

}  // namespace

void UIElement_PopUpBalance::Start() { StartRoutine(Expire()); }

void UIElement_PopUpBalance::Play() { PopIn(gameObject(), 0.3f); }

Routine UIElement_PopUpBalance::Expire() {
    // The last moments fade it out, so it does not vanish mid-glance.
    const float fade = 0.3f;
    // With the default lifetime, 2.7 s of waiting plus the 0.3 s fade make 3 s.
    co_await Seconds(lifetime - fade);
    if (auto* group = GetComponent<UIGroup>())
        Tween::To(gameObject(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f, fade);
    co_await Seconds(fade);
    Destroy(gameObject());
}

void UIElement_PopUp20Minutes::Play() {
    PopIn(gameObject(), 0.35f);
    if (!pausedPlay && GamePlayState::IsPlaying() && !GamePlayState::IsPausing()) {
        pausedPlay = true;
        GamePlayState::Pause();
    }
}

// Resuming the level is left to OnDisable, so hiding the popup by other means resumes it too.
void UIElement_PopUp20Minutes::Close() { gameObject()->SetActive(false); }

void UIElement_PopUp20Minutes::OnDisable() {
    // Only the pause this popup made is lifted; one a dialog made before stays.
    if (!pausedPlay) return;
    pausedPlay = false;
    if (GamePlayState::IsPausing()) GamePlayState::Continue();
}

}  // namespace pf
