#include "popups/label_pair_centering.h"

#include "engine/ui/text.h"

namespace pf {

void LabelPairCentering::LateUpdate() {
    if (!first || !second) return;
    RectTransform* a = first->gameObject()->Rect();
    RectTransform* b = second->gameObject()->Rect();
    if (!a || !b) return;
    const float wa = first->PreferredSize().x, wb = second->PreferredSize().x;
    const float join = centreX - (wa + wb) * 0.5f + wa;
    // Right-aligned first label: its rectangle ends at the join; left-aligned second starts there.
    first->alignment = TextAnchor::MiddleRight;
    second->alignment = TextAnchor::MiddleLeft;
    a->anchoredPosition.x = join - a->sizeDelta.x * 0.5f;
    b->anchoredPosition.x = join + b->sizeDelta.x * 0.5f;
}

}  // namespace pf
