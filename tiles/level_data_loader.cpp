/*
 * Loads the level list on first need and answers every lookup from that one cached set. Lookups
 * work before Awake too, since both go through Data().
 */
#include "tiles/level_data_loader.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace pf {

void LevelDataLoader::Awake() {
    SingletonComponent<LevelDataLoader>::Awake();
    // An instance already marked for destruction by the base Awake skips the parse.
    if (IsDestroying()) return;
    Data();
}

LevelDataSet& LevelDataLoader::Data() {
    if (!data) {
        std::optional<std::string> text = textAsset ? textAsset : Resources::LoadText(kDefaultListPath);
        if (!text) Log::Error(std::string("Level list not found: ") + kDefaultListPath);
        data = std::make_unique<LevelDataSet>(text ? *text : std::string(), kDefaultListPath);
    }
    return *data;
}

LevelConfig& LevelDataLoader::GetLevelConfig(int level) { return Data().GetLevelConfigOrBuiltIn(level); }

BoardConfig LevelDataLoader::GetBoardData(int level) { return Data().GetBoardDataOrBuiltIn(level); }

}  // namespace pf
