#pragma once
// Tweens and sequences, bound to a target object.
//
//   Tween::Move(tile, target, 0.25f);                                   // default easing
//   Tween::MoveAnchored(panel, p, 0.25f).SetEase(Ease::OutBack).OnComplete([this] { canClose = true; });
//   Tween::To(image, [=] { return image->Alpha(); }, [=](float a) { image->SetAlpha(a); }, 0.f, 0.3f);
//   Tween::Float(bar, 0.f, 1.f, 0.5f, [=](float v) { SetFill(v); }).SetDelay(0.85f);
//   Sequence::Create(hand).Append(Tween::Scale(hand, 0.9f, 0.35f).OnComplete(Pulse))
//                         .Append(Tween::Scale(hand, 1.f, 0.35f)).AppendInterval(0.25f).SetLoops(-1);
//
// Binding: a tween belongs to its target object. It is killed, without callbacks, when the target is
// destroyed (already when Destroy marks it) or deactivated while the tween runs, and it never reads or
// writes a target that is gone. A tween made on an inactive target is allowed (its OnStart may show it).
// A null target makes an unbound tween: it runs to its end, so its callbacks must not touch anything
// that can go away meanwhile.
//
// Timing: a tween's clock starts in the frame it is made: the frame's tween pass (step 5 of the frame)
// applies its start value with no time elapsed, and each later frame advances it by that frame's delta
// (scaled, or unscaled after SetUpdate(true)). So a 0.25 s tween made at frame k ends at frame k + 15
// at 60 fps, and a time scale of 0 freezes scaled tweens. Tweens made during the tween pass (from
// callbacks) are first updated in the next frame.
//
// Callback order of one tween:
//   OnStart          when the delay ends, before the start value is read (so OnStart may set it up);
//   OnUpdate         after every step that applied a value, including the last one;
//   OnStepComplete   at the end of every loop;
//   OnComplete       once, after the final value is set (never for infinite loops unless completed by Kill(true)).
// A setter or callback may make or kill tweens, including its own.
//
// Sequences: Append places a tween at the current end, Join at the start of the last appended one,
// Insert at a given time; intervals and callbacks take places the same way. The children's callbacks
// fire as the sequence passes them, on every loop. With Yoyo loops the backward passes set values
// only. Set a tween up before appending it; a tween that already ran cannot be appended.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace pf {

class GameObject;

enum class LoopType { Restart, Yoyo };

// How a tweened value type maps to up to four floats.
template <typename T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
    static constexpr int dims = 1;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* i) { return i[0]; }
};
template <>
struct TweenTraits<int> {
    static constexpr int dims = 1;
    static void Pack(int v, float* o) { o[0] = static_cast<float>(v); }
    static int Unpack(const float* i) { return static_cast<int>(std::lround(i[0])); }
};
template <>
struct TweenTraits<Vec2> {
    static constexpr int dims = 2;
    static void Pack(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 Unpack(const float* i) { return {i[0], i[1]}; }
};
template <>
struct TweenTraits<Vec3> {
    static constexpr int dims = 3;
    static void Pack(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 Unpack(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct TweenTraits<Color> {
    static constexpr int dims = 4;
    static void Pack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
};

namespace tween_detail {
struct Core;
}

// A weak, chainable reference to a running tween, sequence or delayed call. It goes inactive when the
// tween ends (completed or killed); every call on an inactive handle does nothing. A setter that can no
// longer take effect (a delay or loops once the tween has started, unscaled time once it has run) says
// so in the log and changes nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Stops the tween. With complete: jumps to the end value and runs the remaining callbacks
    // (OnStart if it had not started, the children's callbacks of a sequence, OnComplete).
    void Kill(bool complete = false);
    GameObject* Target() const;
    float Duration(bool includeLoops = true) const;  // without the delay; infinite loops count once

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& OnStart(std::function<void()> f);
    TweenHandle& OnUpdate(std::function<void()> f);
    TweenHandle& OnStepComplete(std::function<void()> f);
    TweenHandle& OnComplete(std::function<void()> f);

    TweenId Id() const { return id; }
    bool operator==(const TweenHandle& o) const { return id.index == o.id.index && id.generation == o.id.generation; }

protected:
    friend class TweenManager;
    friend class Tween;
    explicit TweenHandle(TweenId i) : id(i) {}
    TweenId id;
};

// A tween of a value (a position, a scale, a colour, a number). Easing, a relative end and playing
// backwards mean something only for these, so only this handle offers them; the common setters are
// repeated so that a chain keeps the type.
class ValueTween : public TweenHandle {
public:
    ValueTween() = default;

    ValueTween& SetEase(Ease ease);
    ValueTween& SetEase(std::function<float(float)> curve);  // authored curve over [0, 1]
    // The end value is an offset from the start value read when the tween starts.
    ValueTween& SetRelative(bool relative = true);
    // Plays backwards: jumps to the given end value when it starts and tweens to the current one.
    ValueTween& From();

    ValueTween& SetDelay(float s) { return Chain(TweenHandle::SetDelay(s)); }
    ValueTween& SetLoops(int n, LoopType t = LoopType::Restart) { return Chain(TweenHandle::SetLoops(n, t)); }
    ValueTween& SetUpdate(bool unscaled) { return Chain(TweenHandle::SetUpdate(unscaled)); }
    ValueTween& OnStart(std::function<void()> f) { return Chain(TweenHandle::OnStart(std::move(f))); }
    ValueTween& OnUpdate(std::function<void()> f) { return Chain(TweenHandle::OnUpdate(std::move(f))); }
    ValueTween& OnStepComplete(std::function<void()> f) { return Chain(TweenHandle::OnStepComplete(std::move(f))); }
    ValueTween& OnComplete(std::function<void()> f) { return Chain(TweenHandle::OnComplete(std::move(f))); }

private:
    friend class Tween;
    explicit ValueTween(TweenId i) : TweenHandle(i) {}
    ValueTween& Chain(TweenHandle&) { return *this; }
};

class Tween {
public:
    using Getter = std::function<void(float*)>;
    using Setter = std::function<void(const float*)>;

    // Transform tweens of the target itself.
    static ValueTween Move(GameObject* target, Vec3 to, float duration);  // world position
    static ValueTween MoveLocal(GameObject* target, Vec3 to, float duration);
    static ValueTween MoveAnchored(GameObject* target, Vec2 to, float duration);  // rect transform
    static ValueTween Scale(GameObject* target, Vec2 to, float duration);
    static ValueTween Scale(GameObject* target, float to, float duration);
    static ValueTween Rotate(GameObject* target, float degrees, float duration);  // world
    static ValueTween RotateLocal(GameObject* target, float degrees, float duration);

    // A plain number from `from` to `to`, handed to `apply` on every step.
    static ValueTween Float(GameObject* target, float from, float to, float duration,
                             std::function<void(float)> apply);
    // Any float, int, Vec2, Vec3 or Color property, through a getter and a setter. The start value is
    // read from the getter when the tween starts.
    template <typename T, typename Get, typename Set>
    static ValueTween To(GameObject* target, Get get, Set set, T to, float duration);
    // Calls `f` once after `delay` seconds (a tween with nothing to animate).
    static TweenHandle DelayedCall(GameObject* target, float delay, std::function<void()> f);

    // Kills every tween and sequence bound to `target` (not its children's). Returns how many.
    static int KillAll(GameObject* target, bool complete = false);
    static int CountOf(GameObject* target);

    // The easing of tweens that do not choose one (one setting for the whole game).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    static ValueTween Custom(GameObject* target, int dims, Getter get, Setter set, const float* to,
                              float duration, const float* from = nullptr);
};

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    static Sequence Create(GameObject* target = nullptr);

    Sequence& Append(TweenHandle tween);
    Sequence& Join(TweenHandle tween);
    Sequence& Insert(float at, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);

    Sequence& SetDelay(float s) { return Chain(TweenHandle::SetDelay(s)); }
    Sequence& SetLoops(int n, LoopType t = LoopType::Restart) { return Chain(TweenHandle::SetLoops(n, t)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(TweenHandle::SetUpdate(unscaled)); }
    Sequence& OnStart(std::function<void()> f) { return Chain(TweenHandle::OnStart(std::move(f))); }
    Sequence& OnUpdate(std::function<void()> f) { return Chain(TweenHandle::OnUpdate(std::move(f))); }
    Sequence& OnStepComplete(std::function<void()> f) { return Chain(TweenHandle::OnStepComplete(std::move(f))); }
    Sequence& OnComplete(std::function<void()> f) { return Chain(TweenHandle::OnComplete(std::move(f))); }

private:
    explicit Sequence(TweenId i) : TweenHandle(i) {}
    Sequence& Chain(TweenHandle&) { return *this; }
    Sequence& Place(TweenHandle tween, int mode, float at);
};

// Owns every tween; the engine updates it once per frame, after the routines.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Instance();

    void Update();
    void KillAll();  // everything, at once, without callbacks
    int KillTarget(GameObject* target, bool complete);
    int CountTarget(GameObject* target) const;
    void OnTargetDeactivated(GameObject* target);
    std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    friend class ValueTween;
    friend class Tween;
    friend class Sequence;
    using Core = tween_detail::Core;

    // The live core behind a handle, or null once it has ended (or without an engine).
    static Core* Find(TweenId id);
    // The same, checked to be a value tween (null and an error logged otherwise).
    static Core* FindValue(TweenId id);
    Core* Resolve(TweenId id) const;
    TweenId Add(std::unique_ptr<Core> core);
    void Kill(Core* core, bool complete);
    void KillAndCompact(Core* core, bool complete);
    bool Nest(Core* sequence, Core* child);

    Ease defaultEase = Ease::OutQuad;

    struct Slot {
        std::unique_ptr<Core> core;
        uint32_t generation = 1;
    };
    void Complete(Core* core);
    void Retire(Core* core);
    void Free(uint32_t index);
    void Compact();

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order;  // top-level tweens in creation order
    bool updating = false;
    bool dirty = false;
};

template <typename T, typename Get, typename Set>
ValueTween Tween::To(GameObject* target, Get get, Set set, T to, float duration) {
    using Tr = TweenTraits<T>;
    float packed[4] = {};
    Tr::Pack(to, packed);
    return Custom(
        target, Tr::dims, [get = std::move(get)](float* out) { Tr::Pack(static_cast<T>(get()), out); },
        [set = std::move(set)](const float* in) { set(Tr::Unpack(in)); }, packed, duration);
}

}  // namespace pf
