/*
 * Resets the game's statics for test programs that link the game.
 */
#include "content/game_statics.h"
#include "testing/engine_fixture.h"

namespace pf::testing {

void ResetProgramStatics() { ResetGameStatics(); }

}  // namespace pf::testing
