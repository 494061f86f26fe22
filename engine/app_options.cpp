/*
 * Keeps one shared options object, default-built on first call and writable.
 */
#include "engine/app_options.h"

namespace pf {

AppOptions& AppOptions::Get() {
    static AppOptions options;
    return options;
}

}  // namespace pf
