#pragma once
#include <memory>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/pointer_handler.h"

namespace pf {

class GameBoard;
class SpriteRenderer;
struct Sprite;

// One tile view on the board: its picture id, its cell, the tap that starts selection, and the removal
// hook that bombs and hammers attach to. The view's object carries a tap collider; its first child is
// the tile back (tinted while selected) and `pictureRenderer` shows the picture on top of it.
class TileController : public Component, public IPointerHandler {
public:
    int id = 0;
    int x = 0;
    int y = 0;
    SpriteRenderer* pictureRenderer = nullptr;
    // A tap on the view (press and release on the same view) selects it.
    void OnTap();
    void OnPointerClick() override { OnTap(); }

    // Sets the picture id only; the picture shown is left alone.
    void SetId(int aid) { id = aid; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    void OnSpawn() {}
    // Raises the removal, drops its subscribers, then raises the tile-removed event where the view stood.
    void OnRemoved();

    // Raised once when the tile is taken off the board; emptied right after, so subscribers attach again
    // for every level.
    [[nodiscard]] Subscription SubscribeRemoved(Event<>::Listener listener) {
        return removedEvent.Subscribe(std::move(listener));
    }
    int RemovedListenerCount() const { return removedEvent.ListenerCount(); }
    // Raised after the removal by every tile taken off the board, with the world position it stood
    // at: the removal burst listens here, so the tile needs to know nothing of how it is shown.
    [[nodiscard]] static Subscription SubscribeTileRemoved(Event<Vec3>::Listener listener) {
        return tileRemovedEvent.Subscribe(std::move(listener));
    }

    void OnDestroy() override;

private:
    friend class GameBoard;
    Event<> removedEvent;
    static inline Event<Vec3> tileRemovedEvent;
    Handle<GameBoard> board;  // the board that made this view
};

}  // namespace pf
