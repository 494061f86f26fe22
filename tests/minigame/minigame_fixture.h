#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "minigame/image_controller.h"
#include "minigame/minigame_manager.h"
#include "minigame/starting_layout.h"
#include "minigame/step_by_step.h"
#include "minigame/time_countdown.h"

namespace pf::testing {

// A bare puzzle without pictures: cell (r, c) sits at (c, -r); piece k is named "piece k", piece 0 is
// the blank; the solved arrangement is the pieces in order. Pieces start on their layout cells.
struct BarePuzzle {
    MinigameManager* manager = nullptr;
    TimeCountdown* timer = nullptr;
    GameObject* clock = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    std::vector<GameObject*> pieces;  // by piece index
    std::vector<StepByStep*> taps;    // by cell, row by row
    int size = 0;

    static Vec3 CellPosition(int r, int c) { return {static_cast<float>(c), static_cast<float>(-r), 0}; }

    static BarePuzzle Build(int level, int size, int duration = 60) {
        BarePuzzle p;
        p.size = size;
        GameObject* root = GameObject::Create("Minigame");
        p.clock = GameObject::Create("TimeCountdown", root);
        p.timer = p.clock->AddComponent<TimeCountdown>();
        p.win = GameObject::Create("Win", root);
        p.win->SetActive(false);
        p.lose = GameObject::Create("Lose", root);
        p.lose->SetActive(false);

        GameObject* managerObject = GameObject::Create("MinigameManager", root);
        p.manager = managerObject->AddComponent<MinigameManager>();
        MinigameManager& m = *p.manager;
        m.timer = p.timer;
        m.timeCountdown = p.clock;
        m.duration = duration;
        m.level = level;
        m.sizeRow = m.sizeColumn = size;
        m.win = p.win;
        m.lose = p.lose;

        StartingLayout layout = StartingLayoutFor(level);
        for (int k = 0; k < size * size; ++k) {
            GameObject* piece = GameObject::Create(k == 0 ? "blank" : "piece " + std::to_string(k), root);
            piece->AddComponent<ImageController>();
            p.pieces.push_back(piece);
            m.imageOfPictureList.push_back(piece);
            m.imageKeyList.push_back(piece);
        }
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                GameObject* anchor = GameObject::Create("anchor", root);
                anchor->transform.localPosition = CellPosition(r, c);
                m.checkpointList.push_back(anchor);
                GameObject* area = GameObject::Create("tap", root);
                auto* tap = area->AddComponent<StepByStep>();
                tap->row = r;
                tap->column = c;
                p.taps.push_back(tap);
                if (layout.size == size)
                    p.pieces[layout.pieces[r * size + c]]->transform.localPosition = CellPosition(r, c);
            }
        return p;
    }

    void Tap(int r, int c) { taps[r * size + c]->OnTap(); }

    // Which piece index sits in cell (r, c) of the manager's arrangement (-1: none).
    int PieceAt(int r, int c) const {
        GameObject* g = manager->imageOfPictureMatrix[r][c].Get();
        for (int k = 0; k < static_cast<int>(pieces.size()); ++k)
            if (pieces[k] == g) return k;
        return -1;
    }
    std::vector<int> Arrangement() const {
        std::vector<int> out;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) out.push_back(PieceAt(r, c));
        return out;
    }
};

// An engine with an empty scene loaded, stepped at 60 frames a second.
class EngineFixture {
  public:
    EngineFixture() {
        engine.Scenes().Register("Test", 0, nullptr);
        engine.Scenes().LoadSceneNow("Test");
    }
    void Frame(int frames = 1) { engine.StepFrames(frames); }
    Engine engine{EngineConfig{}};
};

}  // namespace pf::testing
