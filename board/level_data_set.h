#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_config.h"
#include "board/level_config.h"
#include "board/level_generator.h"
#include "board/load_result.h"

namespace pf {

// The level list and the board shapes, handed out by 1-based level number. This is the whole of the
// level loader's logic, free of any scene object: the play scene's loader component owns one.
//
// Nothing here trusts the data. A broken list, a missing or broken shape, a wrong type, an absurd size
// or a shape that cannot be dealt gives an error that names the file, the level and the problem; the
// "...OrBuiltIn" calls log it and hand out the built-in first level instead, so play goes on.
// Levels past the end of the list are generated from their number.
class LevelDataSet {
public:
    // Reads a resource's text by path ("Text/Shape12"); none when it does not exist.
    using TextSource = std::function<std::optional<std::string>(const std::string& resourcePath)>;

    // Parses the list once. `listName` names it in errors. Shapes come from the game's resources unless
    // another source is given.
    explicit LevelDataSet(std::string_view levelListText, std::string listName = "level list",
                          TextSource shapeSource = {});

    // False when the list itself is unusable (not JSON, no `levelConfigs` array); every level then
    // reports ListError().
    bool IsListValid() const { return listError.empty(); }
    const std::string& ListError() const { return listError; }
    // Entries in the list; entry i is level i + 1.
    int EntryCount() const { return static_cast<int>(entries.size()); }

    // The shared record of a level (callers may change it, the level controller does). Levels past the
    // list are generated once and kept, so the same record comes back each time.
    LoadResult<LevelConfig*> GetLevelConfig(int level);
    // The level's shape, read and checked anew on every call. Logs "Level - BoardId: <level>-<shapeid>".
    LoadResult<BoardConfig> GetBoardData(int level);

    // Never fail: on an error they log it and return the built-in first level's records. The fallback
    // record is one shared object, reset on each fallback.
    LevelConfig& GetLevelConfigOrBuiltIn(int level);
    BoardConfig GetBoardDataOrBuiltIn(int level);

    // The tutorial level the game starts with; also the board played when data is broken.
    static LevelConfig BuiltInFirstLevelConfig();
    static BoardConfig BuiltInFirstBoardConfig();

    static std::string ShapePath(int shapeid) { return "Text/Shape" + std::to_string(shapeid); }

    // A shape file's text as a record, checked for what the board model needs (size, enough `datas`).
    static LoadResult<BoardConfig> ParseBoardConfig(std::string_view text);
    // Why `board` cannot be played with `config` (no tiles, odd pairs, pictures outside the pack), or none.
    static std::optional<std::string> PlayProblem(const LevelConfig& config, const BoardConfig& board);

private:
    struct Entry {
        LevelConfig config;
        std::string error;
    };

    std::string LevelPrefix(int level) const;
    std::optional<LevelTemplate> TemplateFor(int shapeid);
    const std::vector<LevelTemplate>& EndlessTemplates();

    std::string listName;
    TextSource shapeSource;
    std::vector<Entry> entries;
    std::string listError;
    std::map<int, LevelConfig> generated;
    std::optional<std::vector<LevelTemplate>> endlessTemplates;
    LevelConfig fallbackConfig;
};

}  // namespace pf
