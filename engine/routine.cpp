#include "engine/routine.h"

#include "engine/object.h"

namespace pf {
RoutineHandle RoutineScheduler::Start(Component*, Routine) { return {}; }
void RoutineScheduler::Stop(RoutineHandle) {}
void RoutineScheduler::StopAll(Component*) {}
void RoutineScheduler::ResumeFixedStep() {}
void RoutineScheduler::ResumeUpdate() {}
void RoutineScheduler::ResumeEndOfFrame() {}
std::size_t RoutineScheduler::Count() const { return 0; }

RoutineHandle Component::StartRoutine(Routine) { return {}; }
void Component::StopRoutine(RoutineHandle) {}
void Component::StopAllRoutines() {}
}  // namespace pf
