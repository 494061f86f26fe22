/*
 * Describes the desktop by kernel name and release, or as "Linux" when uname fails.
 */
#include "platform/haptics/haptics_device.h"

#include <sys/utsname.h>

namespace pf {

std::string DesktopHapticsDevice::OperatingSystem() const {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace pf
