#include "testing/engine_fixture.h"

namespace pf::testing {

// The engine's own tests link no game: it has no statics to put back.
void ResetProgramStatics() {}

}  // namespace pf::testing
