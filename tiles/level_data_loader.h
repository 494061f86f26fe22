#pragma once
#include <memory>
#include <optional>
#include <string>

#include "board/board_config.h"
#include "board/level_config.h"
#include "board/level_data_set.h"
#include "core/singleton_component.h"

namespace pf {

// The play scene's level list: parsed once from its authored text when created, handing out the level
// and shape records by 1-based level number. Broken data is reported and the built-in first level is
// played instead, so play goes on.
class LevelDataLoader : public SingletonComponent<LevelDataLoader> {
public:
    static constexpr const char* kDefaultListPath = "Text/Levels";

    // The authored level list text; when none is authored the list resource is read.
    std::optional<std::string> textAsset;

    LevelDataLoader() : SingletonComponent<LevelDataLoader>(false) {}

    LevelConfig& GetLevelConfig(int level);
    BoardConfig GetBoardData(int level);
    LevelDataSet& Data();

    void Awake() override;

private:
    std::unique_ptr<LevelDataSet> data;
};

}  // namespace pf
