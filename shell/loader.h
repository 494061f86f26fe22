#pragma once
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class Loader : public Component {
public:
    static inline bool isAds = false;
    static inline Handle<GameObject> menuAppResumeStatic{};

    static void SetAdsStatic();
    static void ResumeAdsStatic();
    static bool MenuAppResume();

    void ResumeAds();
    void Update() override;

private:
    void Resume();

    std::vector<double> pendingResumes;
};

}  // namespace pf
