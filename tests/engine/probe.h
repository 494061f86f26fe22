/*
 * Gives engine tests two components to attach. Probe writes its tag and the callback's name to a
 * recorder that several probes can share, then runs the matching hook if one is set, so a test can
 * compare call order across objects or act from inside a callback.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/object.h"
#include "testing/engine_fixture.h"

namespace pf::testing {

// A component that records its life-cycle calls and runs optional hooks.
class Probe : public Component {
public:
    Probe(CallRecorder* recorder, std::string tag) : rec(recorder), tag(std::move(tag)) {}
    std::function<void(Probe&)> onStart, onUpdate, onLateUpdate, onFixedUpdate;

    void Awake() override { rec->Add(tag + ".Awake"); }
    void OnEnable() override { rec->Add(tag + ".OnEnable"); }
    void OnDisable() override { rec->Add(tag + ".OnDisable"); }
    void Start() override {
        rec->Add(tag + ".Start");
        if (onStart) onStart(*this);
    }
    // Runs its hook but records nothing, so fixed steps do not show up in the recorded order.
    void FixedUpdate() override {
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void Update() override {
        rec->Add(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        rec->Add(tag + ".LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDestroy() override { rec->Add(tag + ".OnDestroy"); }

    // Not owned and not checked for null; it must outlive the probe, since OnDestroy still writes
    // to it.
    CallRecorder* rec;
    std::string tag;
};

// A component with no behaviour, for routines and lookups.
class Host : public Component {};

}  // namespace pf::testing
