/*
 * Compiles two hand-written texts, drawn shapes and a level list, into shape and level records,
 * and writes such records out as JSON text. Build first collects every shape block, then converts
 * the drawings, and only then reads the levels, because a level line looks up its shape to count
 * pairs and derive the settings it does not give. The first error ends the build with a message
 * that names the text and, where there is one, the line. The two text writers are independent of
 * Build and work on any finished record.
 */
#include "board/level_content_builder.h"

#include <set>
#include <sstream>

#include "board/level_generator.h"

namespace pf {
namespace {

// Blank lines are kept, so index i is always line i + 1 in error messages. A trailing '\r' is
// dropped; otherwise it would count as a cell in a drawn row.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Accepts a value only when stoi consumes the whole word, so "12x" fails, as do an empty word and
// a number too large for int. `out` may already be overwritten when this returns false.
bool ToInt(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// A block as read, before any check of its rows. `line` is the 1-based line of its "shape" header,
// which errors about the drawing point to.
struct DrawnShape {
    std::string name;
    bool fixed = false;
    int line = 0;
    std::vector<std::string> rows;
};

std::string At(const char* file, int line) { return std::string(file) + ":" + std::to_string(line) + ": "; }

// One drawn shape as a shape record; the error names the block's line.
LoadResult<BoardConfig> ShapeFromDrawing(const DrawnShape& d) {
    auto fail = [&](const std::string& why) { return LoadResult<BoardConfig>::Failure(At("shapes.txt", d.line) + d.name + ": " + why); };
    if (d.rows.empty()) return fail("no rows");
    const int w = static_cast<int>(d.rows[0].size());
    const int h = static_cast<int>(d.rows.size());
    if (w > LevelContentBuilder::kMaxWidth || h > LevelContentBuilder::kMaxHeight)
        return fail(std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                    std::to_string(LevelContentBuilder::kMaxWidth) + "x" + std::to_string(LevelContentBuilder::kMaxHeight));
    // The first row sets the width that all others must match. In the record `row` is the width
    // and `col` the height; rows are appended in drawing order, which gives the top row first as
    // `datas` requires.
    BoardConfig shape;
    shape.containTileIndex = d.fixed;
    shape.row = shape.width = w;
    shape.col = shape.height = h;
    std::map<int, int> perPicture;
    int tiles = 0;
    for (const auto& r : d.rows) {
        if (static_cast<int>(r.size()) != w) return fail("rows differ in length");
        for (char c : r) {
            if (c == '.') {
                // The empty value depends on the shape's type: in a mask 0 means a cell to deal
                // onto, so an empty cell is 1, while in a fixed shape 0 is the first picture, so
                // an empty cell is -1.
                shape.datas.push_back(d.fixed ? -1 : 1);
            } else if (!d.fixed && c == '#') {
                shape.datas.push_back(0);
                ++tiles;
            } else if (d.fixed && c >= 'a' && c < 'a' + LevelConfig::kMaxKind) {
                shape.datas.push_back(c - 'a');
                ++perPicture[c - 'a'];
                ++tiles;
            } else {
                return fail(std::string("unexpected '") + c + "'");
            }
        }
    }
    if (tiles < 4) return fail("fewer than two pairs");
    if (tiles % 2) return fail(std::to_string(tiles) + " tiles; a board needs pairs");
    // An even total is not enough for a fixed shape: "aaab" has 4 tiles but leaves one 'a' and one
    // 'b' without a partner. For masks the map is empty and this loop does nothing.
    for (auto [picture, count] : perPicture)
        if (count % 2) return fail(std::string("picture '") + static_cast<char>('a' + picture) + "' is on an odd number of tiles");
    return LoadResult<BoardConfig>::Success(std::move(shape));
}

// Counts occupied cells by the same rule BoardTileData::Initialize uses: picture ids from 0 up in
// a fixed shape, exactly 0 in a mask.
int TileCount(const BoardConfig& shape) {
    int tiles = 0;
    for (int v : shape.datas) tiles += shape.containTileIndex ? v >= 0 : v == 0;
    return tiles;
}

// Meaningful for fixed shapes only, since a mask's 0 and 1 are not pictures. Distinct ids are
// counted, so a board using just 'a' and 'c' gives 2.
int PictureCount(const BoardConfig& shape) {
    std::set<int> pictures;
    for (int v : shape.datas)
        if (v >= 0) pictures.insert(v);
    return static_cast<int>(pictures.size());
}

}  // namespace

LoadResult<LevelContent> LevelContentBuilder::Build(std::string_view shapesText, std::string_view levelsText) {
    LevelContent content;

    // Shapes: comments and blank lines between blocks; inside a block every line is a row (mask rows
    // start with '#', so comments are only recognised outside blocks).
    std::vector<DrawnShape> drawn;
    // Runs parallel to `drawn`: numbers[k] is the number of drawn[k]. It also catches repeated
    // numbers, as content.shapes stays empty until all blocks are read.
    std::vector<int> numbers;
    bool inBlock = false;
    const auto shapeLines = Lines(shapesText);
    for (int i = 0; i < static_cast<int>(shapeLines.size()); ++i) {
        const std::string& line = shapeLines[static_cast<std::size_t>(i)];
        const auto words = Words(line);
        if (words.empty()) {
            inBlock = false;
            continue;
        }
        if (!inBlock && line[0] == '#') continue;
        // Tested inside blocks too, so a new header starts the next shape even without a blank
        // line before it.
        if (words[0] == "shape") {
            int number = 0;
            if (words.size() < 3 || !ToInt(words[1], number) || number < 0 ||
                (words.size() == 4 && words[3] != "fixed") || words.size() > 4)
                return LoadResult<LevelContent>::Failure(At("shapes.txt", i + 1) + "expected 'shape <number> <name> [fixed]'");
            if (content.shapes.count(number) || std::count(numbers.begin(), numbers.end(), number))
                return LoadResult<LevelContent>::Failure(At("shapes.txt", i + 1) + "shape " + words[1] + " is drawn twice");
            drawn.push_back({words[2], words.size() == 4, i + 1, {}});
            numbers.push_back(number);
            inBlock = true;
            continue;
        }
        if (!inBlock) return LoadResult<LevelContent>::Failure(At("shapes.txt", i + 1) + "a row outside a shape block");
        // Stores the raw line, not its words, so a stray space counts as a cell and makes the
        // drawing fail.
        drawn.back().rows.push_back(line);
    }
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        auto shape = ShapeFromDrawing(drawn[k]);
        if (!shape) return LoadResult<LevelContent>::Failure(shape.Error());
        content.shapes.emplace(numbers[k], std::move(*shape));
    }

    const auto levelLines = Lines(levelsText);
    for (int i = 0; i < static_cast<int>(levelLines.size()); ++i) {
        const auto words = Words(levelLines[static_cast<std::size_t>(i)]);
        if (words.empty() || words[0][0] == '#') continue;
        auto fail = [&](const std::string& why) { return LoadResult<LevelContent>::Failure(At("levels.txt", i + 1) + why); };
        int level = 0;
        int shapeNumber = 0;
        if (words.size() < 2 || !ToInt(words[0], level) || !ToInt(words[1], shapeNumber))
            return fail("expected '<level> <shape> [options]'");
        // Levels must run 1, 2, 3 without gaps, because a record holds no level number: its
        // position in the list is the number.
        if (level != static_cast<int>(content.levels.size()) + 1)
            return fail("level " + words[0] + " out of order; expected " + std::to_string(content.levels.size() + 1));
        auto shape = content.shapes.find(shapeNumber);
        if (shape == content.shapes.end()) return fail("no shape " + words[1] + " in shapes.txt");

        // The division is exact, since ShapeFromDrawing refuses an odd number of tiles.
        const int pairs = TileCount(shape->second) / 2;
        LevelConfig config;
        config.shapeid = shapeNumber;
        // Separate flags, so that an explicit "time=0" or "kind=0" is kept rather than taken as
        // not given.
        bool kindGiven = false;
        bool timeGiven = false;
        config.score = LevelGenerator::ScoreFor(level, pairs);
        // Options may come in any order. With "5 12 slide=UL boom=3", level 5 uses shape 12, sets
        // up and left, and has its time worked out for two sides. A repeated number option keeps
        // the last value, while repeated slides add up.
        for (std::size_t w = 2; w < words.size(); ++w) {
            const auto eq = words[w].find('=');
            if (eq == std::string::npos) return fail("option '" + words[w] + "' is not key=value");
            const std::string key = words[w].substr(0, eq);
            const std::string value = words[w].substr(eq + 1);
            if (key == "slide") {
                for (char c : value) {
                    if (c == 'U') config.up = true;
                    else if (c == 'D') config.down = true;
                    else if (c == 'L') config.left = true;
                    else if (c == 'R') config.right = true;
                    else return fail("slide takes U, D, L and R");
                }
                continue;
            }
            int number = 0;
            if (!ToInt(value, number)) return fail("option '" + words[w] + "' needs a whole number");
            if (key == "boom") config.boom = number;
            else if (key == "kind") {
                config.kind = number;
                kindGiven = true;
            }
            else if (key == "time") {
                config.time = number;
                timeGiven = true;
            }
            else if (key == "score") config.score = number;
            else return fail("unknown option '" + key + "'");
        }
        // After the options: a board that slides towards several sides gets more time, a level with
        // bombs deals fewer pictures.
        if (!timeGiven)
            config.time = LevelGenerator::TimeFor(level, pairs, config.up + config.down + config.left + config.right,
                                                  LevelGenerator::BuriedShare(shape->second));
        // A fixed shape already names its pictures, so they are counted; a mask gets a number
        // derived from level, pairs and bombs.
        if (!kindGiven)
            config.kind = shape->second.containTileIndex ? PictureCount(shape->second)
                                                         : LevelGenerator::KindFor(level, pairs, config.boom);
        content.levels.push_back(config);
    }
    if (content.levels.empty()) return LoadResult<LevelContent>::Failure("levels.txt: no levels");
    return LoadResult<LevelContent>::Success(std::move(content));
}

std::string LevelContentBuilder::ShapeFileText(const BoardConfig& shape) {
    // One board row per line, so a shape file can be read as the board it draws.
    std::string out = "{\n";
    const OrderedJson fields = WriteJsonRecord(shape);
    for (const auto& [key, value] : fields.items()) {
        // `datas` is held back and written last by hand, which is why each field in this loop can
        // end with a comma.
        if (key == "datas") continue;
        out += "  \"" + key + "\": " + value.dump() + ",\n";
    }
    out += "  \"datas\": [\n";
    const std::size_t w = static_cast<std::size_t>(shape.BoardWidth());
    // With w = 3 and six values, a line breaks after i = 2, and i = 5 gets no separator.
    // BoardWidth is at least 2, so the modulo never divides by zero.
    for (std::size_t i = 0; i < shape.datas.size(); ++i) {
        if (i % w == 0) out += "    ";
        out += std::to_string(shape.datas[i]);
        if (i + 1 < shape.datas.size()) out += (i % w == w - 1) ? ",\n" : ", ";
    }
    out += "\n  ]\n}\n";
    return out;
}

// Writes one level per line in list order, which must be kept because it carries the level
// numbers. The last entry has no comma, as JSON requires.
std::string LevelContentBuilder::LevelListText(const std::vector<LevelConfig>& levels) {
    std::string out = "{\"levelConfigs\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i)
        out += "  " + WriteJsonRecord(levels[i]).dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    out += "]}\n";
    return out;
}

}  // namespace pf
