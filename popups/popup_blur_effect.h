#pragma once
#include <memory>

#include "engine/handle.h"
#include "engine/math.h"
#include "popups/popup_background_effect.h"

namespace pf {

class Camera;
class RawImage;
class RenderTexture;

// The two-pass blur behind the popups: pass 0 horizontal, pass 1 vertical, over texels of the size
// given by texelSize (1 / width, 1 / height of the source).
struct PopupBlurMaterial {
    int radius = 3;  // the box kernel covers 2 * radius + 1 texels per pass
    float texelSize[4] = {0, 0, 0, 0};
};

// A blurred copy of the game view behind the popups: while on, the main camera draws into a
// quarter-size texture that is blurred in two passes and shown, slightly darkened, over the screen.
class PopupBlurEffect : public PopupBackgroundEffect {
public:
    RawImage* image = nullptr;
    PopupBlurMaterial material;
    std::shared_ptr<RenderTexture> sourceBlurTexture;
    std::shared_ptr<RenderTexture> horBlurTexture;
    std::shared_ptr<RenderTexture> targetBlurTexture;
    Handle<Camera> camera;
    Color tint{0.9f, 0.9f, 0.9f, 1};

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetActive(bool flag) override;
    void SetActiveImmediately(bool flag) override { SetActive(flag); }
    bool IsActive() const override;

private:
    void CreateTextures();
};

}  // namespace pf
