#pragma once

namespace pf {

class SceneManager;

// Lets the self-playing driver join the run: it is made when the home or play scene loads (so a run
// started with --scene GamePlayScene plays too) and then stays for the whole run.
void AttachAutoPlayer(SceneManager& scenes);

}  // namespace pf
