/*
 * Turns level numbers into playable records in stages: the constructor parses the list into
 * entries, GetLevelConfig picks an entry or generates one past the end, and GetBoardData reads the
 * shape that record names and checks the two together. Failures travel up as LoadResult errors to
 * the OrBuiltIn calls, which log them and substitute the built-in level. Templates and generated
 * levels are cached, while a board's shape text is read again on each request.
 */
#include "board/level_data_set.h"

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

// Parses outside text without letting an exception out; the error carries the parser's position.
std::optional<OrderedJson> ParseJson(std::string_view text, std::string& error) {
    try {
        return OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
}

// How many of a level's earlier shapes the endless levels draw from: the last stretch of the list,
// so they keep its size and feel.
constexpr int kEndlessShapeWindow = 40;

}  // namespace

LevelDataSet::LevelDataSet(std::string_view levelListText, std::string listName, TextSource shapeSource)
    : listName(std::move(listName)), shapeSource(std::move(shapeSource)) {
    // The parameter of the same name has been moved from by now, so both the test and the
    // assignment must name the member.
    if (!this->shapeSource) this->shapeSource = [](const std::string& path) { return Resources::LoadText(path); };

    std::string error;
    auto json = ParseJson(levelListText, error);
    if (!json) {
        // A non-empty listError is what marks the list as invalid, so each early return has to set
        // it.
        listError = this->listName + ": " + error;
        return;
    }
    if (!json->is_object() || !json->contains("levelConfigs")) {
        listError = this->listName + ": expected an object with a 'levelConfigs' array";
        return;
    }
    // Safe to index only after the checks above: on a non-const JSON value, operator[] throws for
    // a non-object such as a number and inserts a null for a missing key.
    const auto& list = (*json)["levelConfigs"];
    if (!list.is_array()) {
        listError = this->listName + ": 'levelConfigs' is " + list.type_name() + ", expected an array";
        return;
    }
    entries.reserve(list.size());
    for (const auto& item : list) {
        Entry entry;
        // A bad item keeps its slot along with its error, so the levels after it keep their
        // numbers; the reset leaves nothing of the failed read in the config.
        if (!ReadJsonRecord(item, entry.config, entry.error)) entry.config = LevelConfig{};
        entries.push_back(std::move(entry));
    }
}

std::string LevelDataSet::LevelPrefix(int level) const {
    return listName + " (level " + std::to_string(level) + "): ";
}

LoadResult<LevelConfig*> LevelDataSet::GetLevelConfig(int level) {
    if (!IsListValid()) return LoadResult<LevelConfig*>::Failure(listError + " (level " + std::to_string(level) + ")");
    if (level < 1) return LoadResult<LevelConfig*>::Failure(LevelPrefix(level) + "there is no such level");
    if (level <= EntryCount()) {
        Entry& entry = entries[static_cast<std::size_t>(level - 1)];
        if (!entry.error.empty()) return LoadResult<LevelConfig*>::Failure(LevelPrefix(level) + entry.error);
        // The pointer stays good for later calls because entries does not grow after construction;
        // generated is a map, whose inserts do not move existing records.
        return LoadResult<LevelConfig*>::Success(&entry.config);
    }
    if (auto it = generated.find(level); it != generated.end()) return LoadResult<LevelConfig*>::Success(&it->second);
    const auto& templates = EndlessTemplates();
    if (templates.empty())
        return LoadResult<LevelConfig*>::Failure(
            LevelPrefix(level) + "past the end of the list (" + std::to_string(EntryCount()) +
            " entries) and none of its last shapes can be used to continue it");
    auto [it, inserted] = generated.emplace(level, LevelGenerator::Generate(level, templates));
    return LoadResult<LevelConfig*>::Success(&it->second);
}

LoadResult<BoardConfig> LevelDataSet::GetBoardData(int level) {
    auto config = GetLevelConfig(level);
    if (!config) return LoadResult<BoardConfig>::Failure(config.Error());
    // Read from the shared record, so a caller's earlier change to shapeid selects a different
    // shape here.
    const int shapeid = (*config)->shapeid;
    Log::Info("Level - BoardId: " + std::to_string(level) + "-" + std::to_string(shapeid));

    const std::string path = ShapePath(shapeid);
    const std::string where = path + " (level " + std::to_string(level) + "): ";
    auto text = shapeSource(path);
    if (!text) return LoadResult<BoardConfig>::Failure(where + "the shape file is missing");
    auto board = ParseBoardConfig(*text);
    if (!board) return LoadResult<BoardConfig>::Failure(where + board.Error());
    if (auto problem = PlayProblem(**config, *board)) return LoadResult<BoardConfig>::Failure(where + *problem);
    return board;
}

LevelConfig& LevelDataSet::GetLevelConfigOrBuiltIn(int level) {
    auto config = GetLevelConfig(level);
    if (config) return **config;
    Log::Error(config.Error() + "; playing the first board instead");
    fallbackConfig = BuiltInFirstLevelConfig();
    return fallbackConfig;
}

BoardConfig LevelDataSet::GetBoardDataOrBuiltIn(int level) {
    auto board = GetBoardData(level);
    if (board) return std::move(*board);
    Log::Error(board.Error() + "; playing the first board instead");
    return BuiltInFirstBoardConfig();
}

LevelConfig LevelDataSet::BuiltInFirstLevelConfig() {
    LevelConfig config;
    config.time = -1;
    config.hammer = 1;
    return config;
}

BoardConfig LevelDataSet::BuiltInFirstBoardConfig() {
    BoardConfig board;
    board.containTileIndex = true;
    board.row = 5;
    board.col = 5;
    // Pictures 0 to 7 stand on two tiles each, 16 tiles in 25 cells, and -1 leaves a cell empty.
    // The fallback returns this board without running PlayProblem, so an edit must keep each
    // picture's count even.
    board.datas = {
        -1, 0, -1, 1,  2,   // top
        -1, 3, 1,  4,  5,   //
        2,  6, -1, 6,  4,   //
        7,  0, -1, -1, 3,   //
        5,  7, -1, -1, -1,  // bottom
    };
    return board;
}

LoadResult<BoardConfig> LevelDataSet::ParseBoardConfig(std::string_view text) {
    std::string error;
    auto json = ParseJson(text, error);
    if (!json) return LoadResult<BoardConfig>::Failure(error);
    BoardConfig board;
    if (!ReadJsonRecord(*json, board, error)) return LoadResult<BoardConfig>::Failure(error);
    if (auto problem = board.Problem()) return LoadResult<BoardConfig>::Failure(*problem);
    return LoadResult<BoardConfig>::Success(std::move(board));
}

std::optional<std::string> LevelDataSet::PlayProblem(const LevelConfig& config, const BoardConfig& board) {
    if (auto problem = board.Problem()) return problem;
    const int w = board.BoardWidth();
    const int h = board.BoardHeight();
    int tiles = 0;
    std::vector<int> perPicture(LevelConfig::kMaxKind, 0);
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const int value = board.datas[static_cast<std::size_t>(r * w + x)];
            // On a board without picture indices, 0 marks a tile and other values are gaps; with
            // indices, 0 is itself a picture and only negative values are gaps.
            if (!board.containTileIndex) {
                if (value == 0) ++tiles;
                continue;
            }
            if (value < 0) continue;
            // Must come before the count below, which uses value as an index. The message counts
            // rows from the bottom while datas starts at the top: on a 5 by 5 board, index 7 is x
            // 2, r 1, reported as (2, 3).
            if (value >= LevelConfig::kMaxKind)
                return "cell (" + std::to_string(x) + ", " + std::to_string(h - 1 - r) + ") shows picture " +
                       std::to_string(value) + ", beyond the " + std::to_string(LevelConfig::kMaxKind) +
                       " pictures of a tile pack";
            ++tiles;
            ++perPicture[static_cast<std::size_t>(value)];
        }
    }
    if (tiles < 2) return std::string("the board has no pair of tiles");
    if (!board.containTileIndex) {
        if (tiles % 2 != 0)
            return "the shape has " + std::to_string(tiles) + " tile cells; dealing needs an even number";
        if (config.kind < 1)
            return "kind is " + std::to_string(config.kind) + "; dealing needs at least one picture";
        if (config.kind > LevelConfig::kMaxKind)
            return "kind " + std::to_string(config.kind) + " is more than the " +
                   std::to_string(LevelConfig::kMaxKind) + " pictures of a tile pack";
        return std::nullopt;
    }
    // An even total is not enough: three tiles of one picture and one of another make 4, yet leave
    // both with an odd tile, so each picture is checked alone.
    for (int id = 0; id < LevelConfig::kMaxKind; ++id)
        if (perPicture[static_cast<std::size_t>(id)] % 2 != 0)
            return "picture " + std::to_string(id) + " is on " + std::to_string(perPicture[static_cast<std::size_t>(id)]) +
                   " tiles, so one of them can never be matched";
    return std::nullopt;
}

std::optional<LevelTemplate> LevelDataSet::TemplateFor(int shapeid) {
    auto text = shapeSource(ShapePath(shapeid));
    if (!text) return std::nullopt;
    auto board = ParseBoardConfig(*text);
    if (!board || board->containTileIndex) return std::nullopt;
    LevelConfig probe;
    // One picture passes both kind checks in PlayProblem, so a refusal can only come from the
    // shape.
    probe.kind = 1;
    if (PlayProblem(probe, *board)) return std::nullopt;
    // Counts just the cells PlayProblem examined, so surplus values in datas cannot inflate the
    // pairs. It has already refused odd counts, which makes the halving below exact: 24 tiles give
    // 12 pairs.
    const auto cells = static_cast<std::size_t>(board->BoardWidth() * board->BoardHeight());
    const auto tiles = std::count(board->datas.begin(), board->datas.begin() + static_cast<std::ptrdiff_t>(cells), 0);
    // Hammer levels need two picture groups, so a generated level needs at least two pairs.
    if (tiles < 4) return std::nullopt;
    return LevelTemplate{shapeid, static_cast<int>(tiles / 2), LevelGenerator::BuriedShare(*board)};
}

const std::vector<LevelTemplate>& LevelDataSet::EndlessTemplates() {
    if (endlessTemplates) return *endlessTemplates;
    // Set before the scan, so an empty outcome is remembered too and the shapes are not read again
    // for each further level.
    endlessTemplates.emplace();
    std::set<int> seen;
    // Entry 0 is the built-in level and never a model for others.
    const int first = std::max(1, EntryCount() - kEndlessShapeWindow);
    // With 200 entries this scans indices 160 to 199, levels 161 to 200; with 10 it scans 1 to 9.
    for (int i = first; i < EntryCount(); ++i) {
        const Entry& entry = entries[static_cast<std::size_t>(i)];
        // A repeated shape is taken once, so it gets no extra weight in the pick; a rejected one
        // is not read twice either.
        if (!entry.error.empty() || !seen.insert(entry.config.shapeid).second) continue;
        if (auto t = TemplateFor(entry.config.shapeid)) endlessTemplates->push_back(*t);
    }
    return *endlessTemplates;
}

}  // namespace pf
