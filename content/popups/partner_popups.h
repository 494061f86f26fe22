#pragma once

namespace pf {

class ManagerQuenta;

// The partner manager's persistent object "ManagerQuenta", as the boot scene authors it: a canvas above
// the popups that survives scene loads, holding the balance toast template and the 20-minute
// invitation. Returns the live one when it exists already.
ManagerQuenta* BuildManagerQuenta();

}  // namespace pf
