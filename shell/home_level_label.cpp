/*
 * Writes the stored level into the caption once at Start, using level 1 when there is no user
 * data.
 */
#include "shell/home_level_label.h"

#include <string>

#include "data/user_data.h"
#include "engine/i18n.h"
#include "engine/ui/text.h"

namespace pf {

void HomeLevelLabel::Start() {
    int level = UserData::current ? UserData::current->userStatus.level : 1;
    if (text) text->SetFormat("Level {0}", {std::to_string(level)});
}

}  // namespace pf
