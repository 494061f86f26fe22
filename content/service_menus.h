#pragma once

namespace pf {

class ManagerReview;
class ManagerWifi;

// The authored objects of the services that outlive scenes: the review question and the no-internet
// cover, each on its own canvas above the popups. Each is made once; a second call returns the live one.
ManagerReview* BuildManagerReview();
ManagerWifi* BuildManagerWifi();

}  // namespace pf
