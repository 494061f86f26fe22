/*
 * Returns an AdSettings with every field at its declared default.
 */
#include "services/ad_settings.h"

namespace pf {

AdSettings ReadAdSettings() { return {}; }

}  // namespace pf
