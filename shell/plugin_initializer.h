#pragma once
#include "core/singleton_component.h"

namespace pf {

// The boot scene's anchor for SDK plugins that want a live component to hang on; it has no behaviour
// of its own.
class PluginInitializer : public SingletonComponent<PluginInitializer> {};

}  // namespace pf
