#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_config.h"
#include "board/level_config.h"
#include "board/load_result.h"

namespace pf {

// The game's levels as written by a designer (board shapes drawn as text, one line per level) turned
// into the level list and shape files the game reads. Used by the content tool, which writes them under
// assets/Text, and by the test that checks the shipped files are exactly what the description gives.
struct LevelContent {
    std::map<int, BoardConfig> shapes;  // by shape number
    std::vector<LevelConfig> levels;    // entry i is level i + 1
};

class LevelContentBuilder {
public:
    // Shipped boards fit a portrait phone window between the top panel and the booster bar.
    static constexpr int kMaxWidth = 9;
    static constexpr int kMaxHeight = 12;

    // Errors name the description file and line ("shapes.txt:12: ...").
    static LoadResult<LevelContent> Build(std::string_view shapesText, std::string_view levelsText);

    // File texts, in the layout the game ships (stable, so regenerating changes nothing).
    static std::string ShapeFileText(const BoardConfig& shape);
    static std::string LevelListText(const std::vector<LevelConfig>& levels);
    static std::string ShapeFileName(int number) { return "Shape" + std::to_string(number) + ".json"; }
    static constexpr const char* kLevelListFileName = "Levels.json";
};

}  // namespace pf
