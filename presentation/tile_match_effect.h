#pragma once
#include <optional>
#include <vector>

#include "board/match.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "presentation/effect_pool.h"
#include "presentation/star_target.h"

namespace pf {

class Camera;
class SpriteRenderer;
class TileController;

// Feedback of a match attempt: a successful match draws its path as line pieces that fade out, sends
// one star from every path cell into the top panel's star bar (crediting them to the player) and plays
// the match sound; a failed one plays its sound and shakes the camera. It also draws the find-match
// hint path, which stays until the next touch or click.
class TileMatchEffect : public Component {
  public:
    Prefab matchLineSegmentTemplate;
    bool spawnStar = true;
    Prefab starTemplate;
    StarTarget* topPanelView = nullptr;  // the top panel, set by the scene builder
    float fadeTime = 0.25f;
    float cameraShakeDuration = 0.25f;
    float cameraShakeMagnitude = 0.1f;
    RoutineHandle cameraShakeRoutine;
    Camera* camera = nullptr;
    Vec3 cameraOriginPosition{};
    EffectPool lineMatchObjectPool;
    Vec3 starCollectPosition{};
    EffectPool starObjectPool;
    int matchStarCreatedCount = 0;
    float starMoveDuration = 0.6f;
    float starMoveDelay = 0.25f;
    // With reduced motion a star fades on its cell for this long instead of flying to the bar.
    static constexpr float kReducedStarFadeSeconds = 0.3f;
    // With larger tiles, the outside ring's cells are drawn this far from the edge tiles' centres (in
    // cells) instead of a whole cell, inside the thin margin the board keeps.
    static constexpr float kLargerTilesRingOffset = 0.62f;
    std::optional<std::vector<SpriteRenderer*>> hintMatchLines;

    // Draws the path of `match`: one piece per pair of consecutive corners, in path order.
    std::vector<SpriteRenderer*> CreateMatchLine(const Match& match, bool autoFadeOut);
    // Draws a path that stays until the next touch or click.
    void CreateHintMatchLine(const Match& match, bool autoFadeOut);

    void OnMatchSucceeded(const Match& match);
    void OnMatchFailed(TileController* first, TileController* second);

    void Awake() override;
    void OnDestroy() override;

    static constexpr int kPrewarmedStars = 15;
    static constexpr int kPrewarmedSegments = 6;

  private:
    Vec3 CellCentre(int x, int y) const;
    void CreateStars(const Match& match);
    void CreateStarAtLocation(int x, int y);
    Routine ClearHintRoutine();
    Routine ShakeRoutine();

    Camera* LiveCamera();

    // Takes every path piece and star off the screen at once: a new board (the next level, a replay)
    // must not show the last one's path fading over it. Stars were counted when they were made.
    void ClearEffects();

    Subscription succeeded;
    Subscription failed;
    Subscription nextLevel;
    Subscription restart;
    // `camera` is authored as a plain pointer; the shake reaches it through a handle so a camera gone
    // with its scene is never touched.
    Handle<Camera> cameraHandle;
    Camera* handledCamera = nullptr;
};

}  // namespace pf
