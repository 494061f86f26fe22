#pragma once

namespace pf {

// Puts every static of the game back as a fresh start of the program has it: the managers' state and
// their injected services (ads, partner, remote config, review, haptics, reachability), the settings
// cache, the save store, the loaded player record, the bombs' focus flag and the hammer waves. A test
// that builds its engine anew calls it so that nothing of the previous test leaks in; the game itself
// never needs it.
void ResetGameStatics();

}  // namespace pf
