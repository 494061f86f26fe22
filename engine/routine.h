#pragma once
// Placeholder: the routine scheduler (C++20 coroutines) is being written. The engine loop calls the
// members below at the documented points of the frame.
#include <cstddef>
#include <cstdint>

namespace pf {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {};

class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    void ResumeFixedStep();
    void ResumeUpdate();
    void ResumeEndOfFrame();
    std::size_t Count() const;
};

}  // namespace pf
