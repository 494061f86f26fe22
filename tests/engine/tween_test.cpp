#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/object.h"
#include "engine/tween.h"
#include "testing/engine_fixture.h"

namespace pf::testing {
namespace {

template <typename H>
concept TakesValueSetters = requires(H h) {
    h.SetEase(Ease::Linear);
    h.SetRelative();
    h.From();
};

// Easing, a relative end and playing backwards belong to value tweens only: a delayed call or a
// sequence has no value to shape, so those setters are not there to call.
static_assert(TakesValueSetters<ValueTween>);
static_assert(!TakesValueSetters<TweenHandle>);
static_assert(!TakesValueSetters<Sequence>);
// A chain keeps the value handle's type.
static_assert(std::is_same_v<decltype(Tween::Scale(nullptr, 1.f, 1.f).SetDelay(1).SetEase(Ease::Linear)), ValueTween&>);

using TweenTest = EngineFixture;

TEST_F(TweenTest, ValueAndDelayedCallRunOnTheirTimelinesAndDieWithTheirTarget) {
    GameObject* g = GameObject::Create("Target");
    float value = -1;
    int calls = 0;
    Tween::Float(g, 0.f, 10.f, 0.5f, [&](float v) { value = v; }).SetDelay(0.5f).SetEase(Ease::Linear).SetRelative();
    Tween::DelayedCall(g, 0.5f, [&] { ++calls; }).SetLoops(1);
    Step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(value, 0.f) << "the value tween starts when its delay ends";
    Step(15);
    EXPECT_NEAR(value, 5.f, 1e-3f);
    Destroy(g);
    Step(30);
    EXPECT_NEAR(value, 5.f, 1e-3f) << "a tween never touches a target that is gone";
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ASetterCalledTooLateSaysSoAndChangesNothing) {
    GameObject* g = GameObject::Create("Target");
    float value = 0;
    ValueTween tween = Tween::Float(g, 0.f, 1.f, 1.f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    TweenHandle call = Tween::DelayedCall(g, 0.f, [] {});
    Step(30);
    log.Clear();
    tween.SetDelay(5).SetLoops(3).SetUpdate(true).SetRelative().From();
    for (const char* setter : {"SetDelay", "SetLoops", "SetUpdate", "SetRelative", "From"})
        EXPECT_TRUE(log.Contains(std::string("Tween: ") + setter + " called after the tween")) << setter;
    Step(30);
    EXPECT_FLOAT_EQ(value, 1.f) << "it ended as it was set up";
    EXPECT_FALSE(call.IsActive());
    log.Clear();
    tween.SetDelay(1);  // an ended tween's handle: nothing to say, nothing done
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace pf::testing
