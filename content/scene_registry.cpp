#include "content/scene_registry.h"

#include <string>

#include "content/home_scene.h"
#include "content/minigame_scene.h"
#include "content/play_scene.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pf {

namespace {

// A stand-in home screen, shown until the real one is registered: a title, a few picture tiles, one of
// them breathing (a tween), a clock label (a routine) and a button that counts its taps.
class PlaceholderHome : public Component {
public:
    Handle<Text> clockLabel;
    Handle<Text> tapLabel;
    int taps = 0;
    int seconds = 0;

    void Start() override { StartRoutine(Clock()); }

    void OnTap() {
        ++taps;
        if (Text* t = tapLabel.Get()) t->SetText("Taps: " + std::to_string(taps));
        Log::Info("Placeholder button tapped " + std::to_string(taps) + " times");
    }

private:
    Routine Clock() {
        for (;;) {
            co_await Seconds(1);
            ++seconds;
            if (Text* t = clockLabel.Get()) t->SetText("Seconds: " + std::to_string(seconds));
        }
    }
};

GameObject* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
                  float fontSize, Text** out = nullptr) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform& r = g->EnsureRect();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = Color::White();
    t->shadow = true;
    if (out) *out = t;
    return g;
}

void BuildPlaceholderHome(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Rgb(38, 70, 118);

    // Tiles: a light back with a picture on it.
    const char* pictures[] = {"🍎", "🐼", "🌵", "🍎", "🚀", "🐼", "🚀", "🌵", "⭐", "🎈", "⭐", "🎈"};
    auto back = Sprite::Create(Texture::Solid(92, 108, Color::Rgb(250, 240, 220)));
    GameObject* board = GameObject::Create("Board");
    board->transform.localPosition = {0, -0.4f, 0};
    GameObject* breathing = nullptr;
    for (int i = 0; i < 12; ++i) {
        const int col = i % 4, row = i / 4;
        GameObject* tile = GameObject::Create("Tile" + std::to_string(i), board);
        tile->transform.localPosition = {(col - 1.5f) * 1.05f, (1 - row) * 1.2f, 0};
        auto* backRenderer = tile->AddComponent<SpriteRenderer>();
        backRenderer->sprite = back;
        GameObject* picture = GameObject::Create("Picture", tile);
        auto* pictureRenderer = picture->AddComponent<SpriteRenderer>();
        pictureRenderer->sprite = EmojiArt::RenderSprite(pictures[i], 72, 100);
        pictureRenderer->sortingOrder = 1;
        if (i == 5) breathing = tile;
    }
    Tween::Scale(breathing, 1.12f, 0.6f).SetLoops(-1, LoopType::Yoyo);

    GameObject* canvasObject = GameObject::CreateUI("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    auto* home = canvasObject->AddComponent<PlaceholderHome>();

    Label(canvasObject, "Title", "PairFlow", {0.5f, 0.9f}, {1000, 160}, 110);
    Text* clock = nullptr;
    Label(canvasObject, "Clock", "Seconds: 0", {0.5f, 0.8f}, {800, 80}, 48, &clock);
    home->clockLabel = clock;

    GameObject* buttonObject = GameObject::CreateUI("TapButton", canvasObject);
    RectTransform& br = buttonObject->EnsureRect();
    br.anchorMin = br.anchorMax = {0.5f, 0.12f};
    br.sizeDelta = {520, 150};
    auto* image = buttonObject->AddComponent<Image>();
    image->sprite = Sprite::Create(Texture::Solid(8, 8, Color::White()));
    image->color = Color::Rgb(255, 166, 48);
    auto* button = buttonObject->AddComponent<Button>();
    button->targetGraphic = image;
    Text* tapText = nullptr;
    GameObject* caption = Label(buttonObject, "Caption", "Taps: 0", {0.5f, 0.5f}, {500, 140}, 60, &tapText);
    caption->EnsureRect().StretchToParent();
    home->tapLabel = tapText;
    Handle<PlaceholderHome> homeHandle(home);
    button->onClick.AddListener([homeHandle] {
        if (PlaceholderHome* h = homeHandle.Get()) h->OnTap();
    });
    Log::Info("Placeholder home scene loaded");
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    // One line per scene: scenes.Register("Name", buildIndex, BuildFunction);
    scenes.Register("GamePlayScene", 2, BuildPlayScene);
    scenes.Register("MinigameScene", 3, BuildMinigameScene);

    // Build index 0 opens the game. Until a boot scene exists that is the home scene.
    scenes.Register("GameStartScene", 1, BuildHomeScene);
    if (!scenes.Has("GameStartScene")) scenes.Register("GameStartScene", 1, BuildPlaceholderHome);
    if (scenes.NameOf(0).empty()) scenes.Register("GameStartScene", 0, nullptr);
}

}  // namespace pf
