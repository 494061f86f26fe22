/*
 * Turns match events into pooled line pieces and stars, sounds and camera shake. Awake subscribes
 * to the events and fills the pools; a success then runs CreateMatchLine and CreateStars, while a
 * failure starts ShakeRoutine. Objects taken from a pool are reset before use and go back by being
 * deactivated, mostly when their tween completes. Hint pieces are also listed in hintMatchLines,
 * which ClearHintRoutine empties on the next press. The shake and the hint share this component's
 * routines, so starting a hint has to end a shake properly.
 */
#include "presentation/tile_match_effect.h"

#include <cmath>

#include "data/access_options.h"
#include "data/wallet.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "presentation/art/game_art.h"
#include "presentation/audio_manager.h"
#include "tiles/game_board.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_match_manager.h"

namespace pf {

namespace {

constexpr float kLineThickness = 0.18f;

// The glow and caps of a line piece keep their own world size whatever the piece's scale.
void LayOutSegmentDecor(GameObject* segment, Vec2 scale, bool vertical) {
    // The scales are divisors below, so zero or less is replaced by 1.
    const float sx = scale.x > 0 ? scale.x : 1.f, sy = scale.y > 0 ? scale.y : 1.f;
    const float length = vertical ? sy : sx;
    if (GameObject* glow = segment->FindChild("Glow")) {
        if (auto* r = glow->GetComponent<SpriteRenderer>()) r->sprite = GameArt::GlowBar(vertical);
        // Dividing by the parent's scale cancels it. For a vertical piece scaled (0.18, 3), the
        // glow is 0.576 across and 3.288 along, giving a local scale of (3.2, 1.096).
        const float across = kLineThickness * 3.2f, along = length + kLineThickness * 1.6f;
        glow->transform.localScale = vertical ? Vec2{across / sx, along / sy} : Vec2{along / sx, across / sy};
    }
    // The dot's own width is divided out, so a cap measures about 0.24 world units across; the
    // lower bound keeps an empty dot from dividing by zero.
    const float capWorld = kLineThickness * 1.45f / std::max(GameArt::Dot()->WorldSize().x, 1e-3f) * 0.92f;
    int end = 0;
    for (const char* name : {"CapA", "CapB"}) {
        if (GameObject* cap = segment->FindChild(name)) {
            float at = end++ == 0 ? -0.5f : 0.5f;  // the piece's ends in its own units
            cap->transform.localPosition = vertical ? Vec3{0, at, 0} : Vec3{at, 0, 0};
            cap->transform.localScale = {capWorld / sx, capWorld / sy};
        }
    }
}

// Alpha of a line piece and its decor together (the glow keeps its authored strength).
void SetSegmentAlpha(SpriteRenderer* core, float alpha) {
    // Fades read the core's alpha and write through here, so the decor follows it: at 0.5 the caps
    // get 0.5 and the glow 0.43.
    core->color.a = alpha;
    for (auto& child : core->gameObject()->Children())
        if (auto* r = child->GetComponent<SpriteRenderer>()) {
            float base = child->name == "Glow" ? 0.86f : 1.f;
            r->color.a = alpha * base;
        }
}

}  // namespace

// The callbacks capture `this`, so their subscriptions are kept as members and dropped in
// OnDestroy. Each pool needs its prefab before Prewarm can make copies of it.
void TileMatchEffect::Awake() {
    succeeded =
        TileMatchManager::SubscribeTileMatchSucceeded([this](const Match& m) { OnMatchSucceeded(m); });
    failed = TileMatchManager::SubscribeTileMatchFailed(
        [this](TileController* a, TileController* b) { OnMatchFailed(a, b); });
    nextLevel = GamePlayState::GameNextLevelEvent().Subscribe([this] { ClearEffects(); });
    restart = GamePlayState::GamePreRestartEvent().Subscribe([this] { ClearEffects(); });
    if (!camera) camera = Camera::Main();
    LiveCamera();
    starObjectPool.prefab = starTemplate;
    starObjectPool.Prewarm(kPrewarmedStars);
    lineMatchObjectPool.prefab = matchLineSegmentTemplate;
    lineMatchObjectPool.Prewarm(kPrewarmedSegments);
}

// Only pointer values are compared here, so a camera that is already gone is not dereferenced. A
// new handle is made just when `camera` changes; otherwise the old one answers, with null once its
// camera is destroyed.
Camera* TileMatchEffect::LiveCamera() {
    if (camera != handledCamera) {
        // Set (or replaced) by the scene after this component woke.
        cameraHandle = camera;
        handledCamera = camera;
    }
    return cameraHandle.Get();
}

void TileMatchEffect::OnDestroy() {
    succeeded.Reset();
    failed.Reset();
    nextLevel.Reset();
    restart.Reset();
}

void TileMatchEffect::ClearEffects() {
    for (EffectPool* pool : {&lineMatchObjectPool, &starObjectPool})
        for (const Handle<GameObject>& h : pool->objects)
            if (GameObject* g = h.Get(); g && g->ActiveSelf()) {
                // Tweens go first, or a pending completion could later hide this object after the
                // pool had handed it out again.
                Tween::KillAll(g);
                g->SetActive(false);
            }
    // The pieces are free for other paths now, so the next press must not hide them as if they
    // were still the hint.
    hintMatchLines.reset();
}

Vec3 TileMatchEffect::CellCentre(int x, int y) const {
    if (GameBoard* board = GameBoard::Current()) {
        Vec3 p = board->GetPosition(x, y);
        // Larger tiles leave the outside ring only a thin margin: a path through it is drawn just
        // outside the board's edge, where the window still shows it.
        if (AccessOptions::LargerTiles()) {
            // With a spacing of 1 the pull is 0.38, so a ring cell lies 0.62 from the edge tile's
            // centre. A corner of the ring is pulled on both axes.
            const float pull = board->spacing * (1.f - kLargerTilesRingOffset);
            if (x < 0) p.x += pull;
            if (x >= board->GetWidth()) p.x -= pull;
            if (y < 0) p.y += pull;
            if (y >= board->GetHeight()) p.y -= pull;
        }
        return {p.x, p.y, 0};
    }
    // Without a board, grid coordinates serve directly as world units.
    return {float(x), float(y), 0};
}

void TileMatchEffect::OnMatchSucceeded(const Match& match) {
    CreateMatchLine(match, true);
    if (spawnStar) CreateStars(match);
    AudioManager::PlaySFX(SFXId::TileMatchSucceeded);
}

// Joins neighbouring path points, so n points give at most n - 1 pieces and a path of fewer than
// two gives none. The returned renderers belong to the pool.
std::vector<SpriteRenderer*> TileMatchEffect::CreateMatchLine(const Match& match, bool autoFadeOut) {
    std::vector<SpriteRenderer*> segments;
    std::vector<Vec3> centres;
    for (const GridPoint& p : match.locations) centres.push_back(CellCentre(p.x, p.y));
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
        const Vec3 a = centres[i], b = centres[i + 1];
        if (!lineMatchObjectPool.prefab) lineMatchObjectPool.prefab = matchLineSegmentTemplate;
        GameObject* segment = lineMatchObjectPool.Get();
        if (!segment) break;
        auto* sprite = segment->GetComponent<SpriteRenderer>();
        if (!sprite) continue;
        // A reused piece may still carry a fade, a tint and the stretch of its last path. The
        // scale must be back at 1 before WorldBounds is read below, as the new length is worked
        // out from that size.
        Tween::KillAll(segment);
        sprite->color = Color::White();
        segment->transform.localScale = {1, 1};
        SetSegmentAlpha(sprite, 1.f);
        // Faded pieces hide themselves after 0.2 + 0.25 = 0.45 seconds by default; the others stay
        // until something else hides them.
        if (autoFadeOut) {
            Handle<GameObject> handle = segment;
            Tween::To<float>(
                segment, [sprite] { return sprite->color.a; },
                [sprite](float v) { SetSegmentAlpha(sprite, v); }, 0.f, fadeTime)
                .SetDelay(0.2f)
                .OnComplete([handle] {
                    if (handle) handle->SetActive(false);
                });
        }
        const Rect bounds = sprite->WorldBounds();
        const Vec2 size{bounds.w > 0 ? bounds.w : 1.f, bounds.h > 0 ? bounds.h : 1.f};
        bool vertical = false;
        // Length is the distance over the unscaled sprite size: corners 3 apart with a sprite 1.5
        // high give a scale of 2. The thickness is used as a scale directly. The tolerance absorbs
        // rounding in the cell positions.
        if (std::fabs(a.x - b.x) < 0.01f) {
            segment->transform.localScale = {kLineThickness, std::fabs(a.y - b.y) / size.y};
            vertical = true;
        } else if (std::fabs(a.y - b.y) < 0.01f) {
            segment->transform.localScale = {std::fabs(a.x - b.x) / size.x, kLineThickness};
        }
        // Must follow the final scale, since the decor is sized against it.
        LayOutSegmentDecor(segment, segment->transform.localScale, vertical);
        segment->transform.SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f});
        segments.push_back(sprite);
    }
    return segments;
}

void TileMatchEffect::CreateHintMatchLine(const Match& match, bool autoFadeOut) {
    hintMatchLines = CreateMatchLine(match, autoFadeOut);
    // Read before StopAllRoutines, which ends the shake together with any earlier wait for a
    // press.
    const bool shaking = bool(cameraShakeRoutine);
    StopAllRoutines();
    // A shake cut short here would leave the camera off its place for good: put it back.
    if (shaking)
        if (Camera* cam = cameraHandle.Get()) cam->transform().localPosition = cameraOriginPosition;
    cameraShakeRoutine = {};
    StartRoutine(ClearHintRoutine());
}

Routine TileMatchEffect::ClearHintRoutine() {
    // The frame that drew the hint is skipped, so a press seen in that same frame does not clear
    // it at once.
    co_await NextFrame();
    for (;;) {
        // Any press counts, whoever made it: a finger, the mouse, or a key or pad button tapping for them.
        if (Input::touchCount() > 0 || Input::GetTapDown()) {
            // ClearEffects may have emptied the list already; the press then just ends this
            // routine.
            if (hintMatchLines) {
                for (SpriteRenderer* r : *hintMatchLines)
                    if (Live(r)) r->gameObject()->SetActive(false);
            }
            hintMatchLines.reset();
            co_return;
        }
        co_await NextFrame();
    }
}

// Each leg leaves out its end cell, which the next leg starts with, so corners get one star. The
// path (0,0), (0,2), (3,2) gives 2 stars, then 3, and the last cell is added after the loop: 6 in
// all.
void TileMatchEffect::CreateStars(const Match& match) {
    matchStarCreatedCount = 0;
    // Fetched before the loop because the flights take their target from this member.
    if (topPanelView) starCollectPosition = topPanelView->GetCollectStarPosition();
    const auto& loc = match.locations;
    for (std::size_t i = 1; i < loc.size(); ++i) {
        const GridPoint p = loc[i - 1], q = loc[i];
        if (p.x == q.x) {
            const int step = p.y < q.y ? 1 : -1;
            for (int y = p.y; y != q.y; y += step) CreateStarAtLocation(p.x, y);
        } else if (p.y == q.y) {
            const int step = p.x < q.x ? 1 : -1;
            for (int x = p.x; x != q.x; x += step) CreateStarAtLocation(x, p.y);
        }
    }
    if (!loc.empty()) CreateStarAtLocation(loc.back().x, loc.back().y);
    // The count holds only stars the pool really supplied. They are credited at once, while the
    // panel is told to expect them after 0.25 + 0.6 = 0.85 seconds by default.
    Wallet::AddStars(matchStarCreatedCount);
    if (topPanelView)
        topPanelView->OnStarsCollected(float(matchStarCreatedCount), starMoveDelay + starMoveDuration);
}

void TileMatchEffect::CreateStarAtLocation(int x, int y) {
    if (!starObjectPool.prefab) starObjectPool.prefab = starTemplate;
    GameObject* star = starObjectPool.Get();
    if (!star) return;
    star->transform.SetPosition(CellCentre(x, y));
    ++matchStarCreatedCount;
    // A reused star may still have tweens, and its last use may have left it turned or
    // transparent.
    Tween::KillAll(star);
    Handle<GameObject> handle = star;
    star->transform.localRotation = 0;
    auto* renderer = star->GetComponent<SpriteRenderer>();
    if (renderer) renderer->color.a = 1.f;
    if (AccessOptions::ReducedMotion() && renderer) {
        // The star shows on its cell and fades there; the bar fills as it does for a flown star.
        Tween::To<float>(
            star, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, 0.f,
            kReducedStarFadeSeconds)
            .SetDelay(starMoveDelay)
            .OnComplete([handle] {
                if (handle) handle->SetActive(false);
            });
        return;
    }
    Tween::Move(star, starCollectPosition, starMoveDuration)
        .SetDelay(starMoveDelay)
        .SetEase(Ease::InOutQuad)
        .OnComplete([handle] {
            if (handle) handle->SetActive(false);
        });
    // Two fifths of a turn while it flies, so it lands upright.
    Tween::RotateLocal(star, -144.f, starMoveDuration).SetDelay(starMoveDelay).SetEase(Ease::InOutQuad);
}

void TileMatchEffect::OnMatchFailed(TileController*, TileController*) {
    AudioManager::PlaySFX(SFXId::TileMatchFailed);
    // Reduced motion: the sound and the tiles' own cue tell of the miss; the screen stays still.
    if (AccessOptions::ReducedMotion()) return;
    // Also refreshes cameraHandle, through which ShakeRoutine reaches the camera.
    Camera* cam = LiveCamera();
    if (cameraShakeRoutine) {
        StopRoutine(cameraShakeRoutine);
        cameraShakeRoutine = {};
    }
    if (!cam) return;
    cameraOriginPosition = cam->transform().localPosition;
    cameraShakeRoutine = StartRoutine(ShakeRoutine());
}

Routine TileMatchEffect::ShakeRoutine() {
    float time = cameraShakeDuration;
    while (time > 0) {
        // Looked up again each frame, as the camera may go away between frames.
        Camera* cam = cameraHandle.Get();
        if (!cam) co_return;
        Vec2 r = Random::InsideUnitCircle();
        // Each offset starts from the stored origin, so the jolts do not add up; at a magnitude of
        // 0.1 the camera stays within 0.1 units of it.
        cam->transform().localPosition =
            cameraOriginPosition + Vec3{r.x * cameraShakeMagnitude, r.y * cameraShakeMagnitude, 0};
        time -= Time::deltaTime();
        co_await NextFrame();
    }
    if (Camera* cam = cameraHandle.Get()) cam->transform().localPosition = cameraOriginPosition;
    // An empty handle tells CreateHintMatchLine that there is no shake to undo.
    cameraShakeRoutine = {};
}

}  // namespace pf
