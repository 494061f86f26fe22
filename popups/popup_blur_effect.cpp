/*
 * Redirects the main camera into a quarter-size texture, blurs that in LateUpdate and shows the
 * result on a raw image. SetActive does the switching, and the component's enabled state decides
 * whether LateUpdate runs. The three textures are made together and released together, so testing
 * the first stands for all of them.
 */
#include "popups/popup_blur_effect.h"

#include "engine/graphics.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"

namespace pf {

void PopupBlurEffect::Awake() {
    CreateTextures();
    // No per-frame work until a popup switches it on.
    SetEnabled(false);
}

void PopupBlurEffect::CreateTextures() {
    if (sourceBlurTexture) return;
    Size2 screen{540, 960};
    if (Graphics* g = Graphics::Instance()) screen = g->ScreenSize();
    // A 540 x 960 screen gives 135 x 240; the floor of 1 keeps a tiny screen from asking for a
    // zero-size texture.
    int w = screen.w / 4 > 0 ? screen.w / 4 : 1;
    int h = screen.h / 4 > 0 ? screen.h / 4 : 1;
    sourceBlurTexture = RenderTexture::Create(w, h);
    horBlurTexture = RenderTexture::Create(w, h);
    targetBlurTexture = RenderTexture::Create(w, h);
}

void PopupBlurEffect::SetActive(bool flag) {
    CreateTextures();  // switched before it ever woke (its object still inactive)
    if (!camera) camera = Handle<Camera>(Camera::Main());
    Camera* cam = camera.Get();
    if (!flag) {
        // Only our own target is taken back, so one set by other code in the meantime survives.
        if (cam && cam->targetTexture == sourceBlurTexture) cam->targetTexture.reset();
        if (image) image->gameObject()->SetActive(false);
        SetEnabled(false);
        return;
    }
    if (cam) cam->targetTexture = sourceBlurTexture;
    if (image) {
        image->gameObject()->SetActive(true);
        image->SetTexture(targetBlurTexture);
        image->SetColor(tint);
    }
    material.texelSize[0] = 1.f / static_cast<float>(sourceBlurTexture->Width());
    material.texelSize[1] = 1.f / static_cast<float>(sourceBlurTexture->Height());
    SetEnabled(true);
}

void PopupBlurEffect::LateUpdate() {
    Graphics* g = Graphics::Instance();
    if (!g) return;
    // The order matters: the vertical pass reads what the horizontal one has just written, and its
    // output is the texture the image shows.
    g->BlurPass(sourceBlurTexture.get(), horBlurTexture.get(), true, material.radius);
    g->BlurPass(horBlurTexture.get(), targetBlurTexture.get(), false, material.radius);
}

void PopupBlurEffect::OnDestroy() {
    // Left set, the camera would hold on to the texture and go on drawing off screen.
    if (Camera* cam = camera.Get(); cam && cam->targetTexture == sourceBlurTexture)
        cam->targetTexture.reset();
    sourceBlurTexture.reset();
    horBlurTexture.reset();
    targetBlurTexture.reset();
}

bool PopupBlurEffect::IsActive() const {
    return image && image->gameObject()->ActiveSelf();
}

}  // namespace pf
