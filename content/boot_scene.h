#pragma once

namespace pf {

class ConsentDialog;
class Scene;

// The boot scene "Boot" (build index 0): the loading cover with its status line, the cookie notice
// and the app-resume cover on the Loader's canvas, the settings object and the plugin anchor, all of
// which live for the whole run. It also plugs in the desktop's consent tool and ad network unless a
// test has set its own.
void BuildBootScene(Scene& scene);

// What a scene started without the boot (tests, tools, --scene) needs from it: the settings object,
// the loaded save store and a Loader that runs no boot steps, made when missing; and, when no ad
// network is wired in (the app itself), the local one, started without consent since nobody was
// asked.
void EnsureBootServices();

// Back to the state of a fresh process for everything the boot sets up: the save store, the Loader's
// flags, the ad manager with its network, the partner service, the consent tool, the menu
// registry, the settings cache (tests, tools and in-process relaunches).
void ResetBootState();

// The consent dialog's look in the game's style.
void BuildConsentDialogLook(ConsentDialog& dialog);

}  // namespace pf
