// The popups of the player's record and of the boards beyond the next level, and the rules page.
#include <string>

#include "content/popups/popup_templates.h"
#include "content/popups/popup_widgets.h"
#include "engine/i18n.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "popups/popup_how_to_play.h"
#include "popups/record_views.h"
#include "engine/render/text_cache.h"
#include "presentation/art/game_art.h"

namespace pf::PopupTemplates {

using namespace PopupWidgets;

namespace {

// Used for the chart bars and also for the discs on cleared calendar days, so a change shows in
// both dialogs.
const Color kBarColor = Color::Rgb(120, 190, 90);
const Color kPathColor = Color::Rgb(255, 190, 30);

// A value over its caption, on an inset card.
Text* StatCard(GameObject* panel, const std::string& name, const std::string& caption, Vec2 at) {
    // Cards are 400 wide and 160 high. Statistics places them at x -215 and 215 and at y 440 and
    // 260, which leaves gaps of 30 across and 20 down; a larger card needs new positions there.
    GameObject* card = Node(panel, name, {0.5f, 0.5f}, at, {400, 160});
    AddImage(card, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
    Text* value = Label(card, "Value", "0", {0, 22}, {360, 80}, 64, kInk);
    Label(card, "Caption", caption, {0, -46}, {360, 50}, 34, kSoftInk, false);
    // Only the value label is returned, because the caption never changes after the build.
    return value;
}

// Turns a popup and one of its methods without arguments into a button callback. It captures a
// handle instead of the pointer and looks the popup up at each press, so a press that comes after
// the popup is gone does nothing.
template <typename P>
std::function<void()> Bound(P* popup, void (P::*f)()) {
    Handle<P> h(popup);
    return [h, f] {
        if (P* p = h.Get()) (p->*f)();
    };
}

// The same guard as Bound, for the close cross: any popup type with a CloseInternal that can be
// called without arguments fits.
template <typename P>
std::function<void()> Closer(P* popup) {
    Handle<P> h(popup);
    return [h] {
        if (P* p = h.Get()) p->CloseInternal();
    };
}

Text* Paragraph(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                float fontSize = 42) {
    Text* t = Label(parent, name, text, at, size, fontSize, kInk, false);
    // Wrapping breaks lines at the width given in `size`, so callers have to leave enough height
    // for the longest translation.
    t->wrap = true;
    return t;
}

}  // namespace

Prefab Statistics() {
    return {"PopupStatistics", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {940, 1440}, N_("STATISTICS"), ButtonColor::Blue);
                auto* popup = g.AddComponent<PopupStatistics>();
                popup->main = panel;
                popup->levelsWonText = StatCard(panel, "LevelsWon", N_("Levels won"), {-215, 440});
                popup->winRateText = StatCard(panel, "WinRate", N_("Win rate"), {215, 440});
                popup->streakText = StatCard(panel, "Streak", N_("Day streak"), {-215, 260});
                popup->bestStreakText = StatCard(panel, "BestStreak", N_("Best streak"), {215, 260});
                Text* dailyCaption = Label(panel, "DailyCaption", "Boards of the day cleared", {-90, 130},
                                           {600, 60}, 40, kSoftInk, false);
                // Left alignment starts the caption at x -390. Its box ends at 210 and the count's
                // box begins at 220, so the two cannot overlap while the text fits its box.
                dailyCaption->alignment = TextAnchor::MiddleLeft;
                popup->dailyText = Label(panel, "DailyCount", "0", {300, 130}, {160, 70}, 56, kInk);

                Label(panel, "ChartCaption", "Best times of the last levels won", {0, 30}, {840, 60}, 40,
                      kSoftInk, false);
                GameObject* chart = Node(panel, "Chart", {0.5f, 0.5f}, {0, -290}, {860, 520});
                AddImage(chart, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
                // Bars stand on y -190 in a chart whose top edge is at 260. A bar 320 high ends at
                // 130, which leaves space above it for its time.
                popup->chartHeight = 320;
                for (int i = 0; i < 10; ++i) {
                    // Ten columns, 84 apart, run from -378 to 378 and so are centred on the chart.
                    // With bars 56 wide the gaps are 28.
                    const float x = -378.f + 84.f * i;
                    GameObject* bar = Node(chart, "Bar" + std::to_string(i), {0.5f, 0.5f}, {x, -190}, {56, 100});
                    // With the pivot at the bottom edge, a change of height grows the bar upwards
                    // and its foot stays on the base line.
                    bar->EnsureRect().pivot = {0.5f, 0};
                    Image* image = AddImage(bar, GameArt::White(), false, kBarColor);
                    // Lets the plain white sprite stretch to the bar's shape, however tall and
                    // narrow that is.
                    image->preserveAspect = false;
                    image->raycastTarget = false;
                    popup->chartBars.push_back(image);
                    // Bars, level labels and time labels are pushed in the same pass, so one index
                    // finds all three parts of a column. A column added to one list only would
                    // break that match.
                    popup->chartLevels.push_back(
                        Label(chart, "Level" + std::to_string(i), "", {x, -222}, {84, 44}, 32, kInk));
                    Text* time = Label(chart, "Time" + std::to_string(i), "", {x, 0}, {84, 40}, 26, kSoftInk, false);
                    time->gameObject()->EnsureRect().pivot = {0.5f, 0.5f};
                    popup->chartTimes.push_back(time);
                }
                // Lies over the middle of the chart with no text, so it is invisible until it is
                // given some.
                popup->chartEmpty = Paragraph(chart, "Empty", "", {0, 0}, {760, 200}, 42);
                CloseCross(panel, Closer(popup));
                g.SetActive(true);
            }};
}

Prefab LevelMap() {
    return {"PopupLevelMap", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {940, 1480}, N_("LEVEL MAP"), ButtonColor::Green);
                auto* popup = g.AddComponent<PopupLevelMap>();
                popup->main = panel;
                Handle<PopupLevelMap> self(popup);
                // Cells fill four columns row by row: the remainder picks the column and the whole
                // division the row. Slot 6 is column 2 of row 1, at x 110 and y 205. Four rows
                // fit; a fifth would span y -390 to -610 and run into the page buttons.
                for (int i = 0; i < PopupLevelMap::kPerPage; ++i) {
                    const float x = -330.f + 220.f * static_cast<float>(i % 4);
                    const float y = 440.f - 235.f * static_cast<float>(i / 4);
                    // The cell only gathers pointers to its widgets and is copied into the popup's
                    // list at the end of the pass, so every field must be set before that.
                    LevelMapCell cell;
                    cell.root = Node(panel, "Level" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {200, 220});
                    cell.back = AddImage(cell.root, GameArt::Panel(PanelStyle::Inset), true);
                    cell.button = cell.root->AddComponent<Button>();
                    cell.button->targetGraphic = cell.back;
                    // The callback passes the slot on the page, counted from 0, and not a level
                    // number. The cells are built once, so what a slot stands for is up to the
                    // popup when the press comes.
                    cell.button->onClick.AddListener([self, i] {
                        if (PopupLevelMap* p = self.Get()) p->CellPress(i);
                    });
                    cell.number = Label(cell.root, "Number", "1", {0, 64}, {180, 72}, 56, kInk);
                    // Centres at -56, 0 and 56 with stars 50 wide leave gaps of 6. Unlike the
                    // level-end dialog, there are no dim cups behind them.
                    for (int s = 0; s < 3; ++s)
                        cell.stars.push_back(
                            Picture(cell.root, "Star" + std::to_string(s), GameArt::Star(true), {-56.f + 56.f * s, 6},
                                    {50, 50})
                                ->GetComponent<Image>());
                    cell.time = Label(cell.root, "Time", "-", {0, -48}, {180, 44}, 34, kInk);
                    cell.record = Label(cell.root, "Record", "", {0, -86}, {184, 36}, 26, kSoftInk, false);
                    popup->cells.push_back(cell);
                }
                popup->previousButton = CaptionButton(panel, "Previous", ButtonColor::Blue, "<", {-330, -530},
                                                      {180, 120}, Bound(popup, &PopupLevelMap::PreviousPage));
                popup->nextButton = CaptionButton(panel, "Next", ButtonColor::Blue, ">", {330, -530}, {180, 120},
                                                  Bound(popup, &PopupLevelMap::NextPage));
                // The label reaches from -220 to 220 and the page buttons begin at 240 on either
                // side, so a long text has to stay inside this width.
                popup->pageText = Label(panel, "Page", "", {0, -530}, {440, 70}, 44, kSoftInk);
                Label(panel, "Hint", "Best time and wins of tries under each level.\nTap a level you have won to play it again.",
                      {0, -645}, {840, 84}, 32, kSoftInk, false)->wrap = true;
                CloseCross(panel, Closer(popup));
                g.SetActive(true);
            }};
}

Prefab DailyBoard() {
    return {"PopupDailyBoard", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {940, 1540}, N_("BOARD OF THE DAY"), ButtonColor::Orange);
                auto* popup = g.AddComponent<PopupDailyBoard>();
                popup->main = panel;
                popup->dateText = Label(panel, "Date", "", {0, 590}, {840, 64}, 48, kInk);
                popup->levelText = Label(panel, "Level", "", {0, 515}, {840, 56}, 40, kSoftInk);
                popup->bestText = Label(panel, "Best", "", {0, 445}, {840, 60}, 42, kInk, false);
                IconArt play = IconArt::Play;
                CaptionButton(panel, "DailyPlayButton", ButtonColor::Green, "PLAY", {0, 320}, {520, 140},
                              Bound(popup, &PopupDailyBoard::PlayButtonPress), &play);
                popup->monthText = Label(panel, "Month", "", {0, 200}, {840, 64}, 46, kInk);
                // TRANSLATORS: the days of the week, Monday first, in two letters.
                const char* weekdays[] = {N_("Mo"), N_("Tu"), N_("We"), N_("Th"), N_("Fr"), N_("Sa"), N_("Su")};
                // Uses the same start and step across as the calendar below, so heading `d` stands
                // over the cells whose index leaves the remainder `d`.
                for (int d = 0; d < 7; ++d)
                    Label(panel, std::string("Weekday") + weekdays[d], weekdays[d], {-345.f + 115.f * d, 130},
                          {110, 50}, 34, kSoftInk);
                // Six weeks of seven days cover the worst case: a 31-day month that starts on a
                // Sunday has six empty cells before it and needs 37, which is more than five rows
                // hold.
                for (int i = 0; i < 42; ++i) {
                    // Cell 36 is column 1 of row 5, at x -230 and y -475. The last row ends at
                    // -523, above the count line that begins at -570.
                    const Vec2 at{-345.f + 115.f * static_cast<float>(i % 7), 50.f - 105.f * static_cast<float>(i / 7)};
                    CalendarCell cell;
                    cell.root = Node(panel, "Day" + std::to_string(i), {0.5f, 0.5f}, at, {108, 96});
                    AddImage(cell.root, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
                    // Within a cell the drawing order is card, disc, frame, number, so the day
                    // stays readable on a cleared day that is also today.
                    GameObject* mark = Node(cell.root, "Cleared", {0.5f, 0.5f}, {0, 0}, {84, 84});
                    cell.cleared = AddImage(mark, Disc(), false, kBarColor);
                    cell.cleared->raycastTarget = false;
                    // Four units larger than the card on each side, so the outline surrounds it.
                    // The cards are 7 apart across and 9 down, so the frame does not reach a
                    // neighbour.
                    GameObject* frame = Node(cell.root, "Today", {0.5f, 0.5f}, {0, 0}, {116, 104});
                    cell.today = AddImage(frame, GameArt::Panel(PanelStyle::Frame), true);
                    cell.today->raycastTarget = false;
                    cell.day = Label(cell.root, "Number", "", {0, 0}, {96, 60}, 40, kInk);
                    // The list index is the place in the grid, not the day of the month: when a
                    // month starts on a Wednesday, its first day belongs at index 2.
                    popup->calendar.push_back(cell);
                }
                popup->countText = Label(panel, "Count", "", {0, -600}, {840, 60}, 42, kSoftInk);
                CloseCross(panel, Closer(popup));
                g.SetActive(true);
            }};
}

Prefab BoardCode() {
    return {"PopupBoardCode", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {900, 840}, N_("BOARD CODE"), ButtonColor::Purple);
                auto* popup = g.AddComponent<PopupBoardCode>();
                popup->main = panel;
                GameObject* field = Node(panel, "InputCode", {0.5f, 0.5f}, {0, 150}, {700, 130});
                Image* back = AddImage(field, GameArt::Panel(PanelStyle::Inset), true);
                // The field is activated by a tap on its background, so this image has to receive
                // taps, while the cards in the other dialogs let them through.
                back->raycastTarget = true;
                auto* input = field->AddComponent<InputField>();
                // The sample code in the placeholder is 11 characters long, so the limit leaves
                // room for five more.
                input->characterLimit = 16;
                // The typed text and the placeholder share one box and font size, so the entry
                // appears exactly where the sample stood.
                input->textComponent = Label(field, "Text", "", {0, 0}, {640, 110}, 60, kInk);
                input->placeholder = Label(field, "Placeholder", "57-004213-6", {0, 0}, {640, 110}, 60, kSoftInk, false);
                popup->inputCode = input;
                popup->messageText = Paragraph(panel, "Message", "", {0, -30}, {800, 140}, 40);
                IconArt play = IconArt::Play;
                CaptionButton(panel, "CodePlayButton", ButtonColor::Green, "PLAY", {0, -230}, {520, 140},
                              Bound(popup, &PopupBoardCode::PlayButtonPress), &play);
                CloseCross(panel, Closer(popup));
                g.SetActive(true);
            }};
}

Prefab HowToPlay() {
    return {"PopupHowToPlay", [](GameObject& g) {
                PopupRoot(g);
                GameObject* panel = Panel(&g, {940, 1440}, N_("HOW TO PLAY"), ButtonColor::Blue);
                auto* popup = g.AddComponent<PopupHowToPlay>();
                popup->main = panel;
                // Adds one page: a node with a heading, pushed to the popup's list. All pages lie
                // at the same place, so only one should be visible at a time, and the order of the
                // calls here is the order of the pages. Capturing by reference works because the
                // lambda is used only during this build.
                auto page = [&](const std::string& name, const std::string& heading) {
                    GameObject* p = Node(panel, name, {0.5f, 0.5f}, {0, 40}, {900, 1200});
                    Label(p, "Heading", heading, {0, 500}, {840, 80}, 58, kInk);
                    popup->pages.push_back(p);
                    return p;
                };

                // The connection rule, with its example: the pair at either end of the middle row
                // joins over the top, through the ring outside the board.
                GameObject* rule = page("Connect", N_("Connect pairs"));
                GameObject* board = Node(rule, "Example", {0.5f, 0.5f}, {0, 160}, {560, 480});
                auto* example = board->AddComponent<ConnectExample>();
                // A -1 is an empty cell and other values are picture indexes, each of them used
                // twice. The 0 tiles at the ends of the middle row are the pair to join. Both top
                // corners have to stay empty, since the line passes through them.
                const int layout[3][4] = {{-1, 1, 2, -1}, {0, 3, 4, 0}, {1, 2, 3, 4}};  // top row first
                constexpr float kCell = 120;
                // Converts a column and a row into a centre on the board node, where row 0 is the
                // top row and row -1 the ring above it. Column 0 of row 1 gives (-180, -30), and
                // column 0 of row -1 gives (-180, 210).
                auto cellAt = [](int x, int row) { return Vec2{(x - 1.5f) * kCell, (1 - row) * kCell - 30}; };
                // Up from the left tile, across above the board, down to its partner; drawn under the tiles, so
                // it shows between them.
                const Vec2 a = cellAt(0, 1), b = cellAt(3, 1), ringLeft = cellAt(0, -1), ringRight = cellAt(3, -1);
                // Draws a line as a thin rectangle around its middle, so the two ends must share
                // an x or a y; a slanted pair would give a filled block. The extra 14 is the
                // thickness, and along the line it adds 7 past each end to close the corners. The
                // first segment is 14 by 254 at (-180, 90).
                auto segment = [&](const std::string& name, Vec2 from, Vec2 to) {
                    const Vec2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
                    const Vec2 size{std::abs(to.x - from.x) + 14, std::abs(to.y - from.y) + 14};
                    GameObject* s = Node(board, name, {0.5f, 0.5f}, mid, size);
                    Image* image = AddImage(s, GameArt::White(), false, kPathColor);
                    image->preserveAspect = false;
                    image->raycastTarget = false;
                    // Parts are stored in walking order, from the left tile to its partner.
                    example->path.push_back(s);
                };
                segment("Path1", a, ringLeft);
                segment("Path2", ringLeft, ringRight);
                segment("Path3", ringRight, b);
                for (int row = 0; row < 3; ++row)
                    for (int x = 0; x < 4; ++x) {
                        const int picture = layout[row][x];
                        if (picture < 0) continue;
                        // Tiles are 112 wide on a step of 120, so 8 units stay open between them.
                        // The row comes first in the name: "Tile13" is row 1, column 3.
                        GameObject* tile = Picture(board, "Tile" + std::to_string(row) + std::to_string(x),
                                                   GameArt::TileBack(), cellAt(x, row), {112, 112});
                        // The selection look lies under the picture, as on the board.
                        if (row == 1 && (x == 0 || x == 3)) {
                            // Only the two ends of the path get this second tile back. They are
                            // also stored as the example's first and second tile, so `layout` and
                            // this condition have to change together.
                            GameObject* tint = Node(tile, "Selected", {0.5f, 0.5f}, {0, 0}, {112, 112});
                            Image* t = AddImage(tint, GameArt::TileBack(TileBackState::Selected));
                            t->raycastTarget = false;
                            (x == 0 ? example->first : example->second) = tile;
                            (x == 0 ? example->firstTint : example->secondTint) = t;
                        }
                        Picture(tile, "Picture", GameArt::TilePicture(0, picture), {0, 3}, {76, 76});
                    }
                Paragraph(rule, "Text",
                          "Tap two tiles with the same picture. They vanish when a line of at most three straight "
                          "segments joins them through empty cells. The ring just outside the board counts as "
                          "empty. Clear the board before the clock runs out.",
                          {0, -290}, {840, 360});

                GameObject* features = page("Bombs", N_("Bombs and hammers"));
                // The icon ends at x -210 and the text box beside it begins at -200; the hammer
                // row below uses the same columns.
                Picture(features, "Bomb", GameArt::Bomb(), {-300, 300}, {180, 180});
                Paragraph(features, "BombText",
                          "A bomb rides on a tile and counts down. Remove its tile before it reaches zero, or the "
                          "level is lost.",
                          {110, 300}, {620, 300});
                Picture(features, "Hammer", GameArt::Hammer(), {-300, -60}, {180, 180});
                Paragraph(features, "HammerText",
                          "A hammer rides on a tile too. When its tile is removed, it smashes a random pair for "
                          "you.",
                          {110, -60}, {620, 300});

                GameObject* sliding = page(N_("Sliding"), N_("Sliding"));
                // The second code point asks for the colour emoji form of the arrow, which could
                // otherwise be drawn as a plain text character.
                Picture(sliding, "Arrows", EmojiArt::RenderSprite("\u2194\ufe0f", 160), {0, 250}, {240, 240});
                Paragraph(sliding, "Text",
                          "On some levels the tiles slide after every match, towards the sides the level names, "
                          "and close the gaps. Plan your pairs with the slide in mind.",
                          {0, -80}, {840, 360});

                GameObject* boosters = page(N_("Boosters"), N_("Boosters"));
                // Keeps each picture next to its text, so reordering the rows cannot mix them up.
                struct Row {
                    BoosterArt art;
                    const char* text;
                };
                const Row rows[] = {
                    {BoosterArt::FindMatch, N_("Hint: draws the path of a pair that connects.")},
                    {BoosterArt::Shuffle, N_("Shuffle: moves the tiles left to new cells.")},
                    {BoosterArt::SwapTex, N_("Swap: gives every tile the next set of pictures.")},
                };
                // The count has to match `rows`. Rows stand at y 280, 30 and -220; a fourth would
                // land at -470, right on the line about the keys.
                for (int i = 0; i < 3; ++i) {
                    const float y = 280.f - 250.f * i;
                    Picture(boosters, "Booster" + std::to_string(i), GameArt::Booster(rows[i].art), {-320, y},
                            {170, 170});
                    Text* t = Paragraph(boosters, "BoosterText" + std::to_string(i), rows[i].text, {110, y},
                                        {620, 200});
                    // Left alignment gives the three texts a common edge next to their icons,
                    // however long each one is.
                    t->alignment = TextAnchor::MiddleLeft;
                }
                Paragraph(boosters, "Keys", "Keys: arrows and Enter pick tiles; H, S and P use the boosters.",
                          {0, -470}, {840, 120}, 36);

                // The page buttons belong to the panel and not to a page, so they stay in place
                // when the page changes. Their top edge at -550 is below the lowest text of the
                // pages, which ends at -490 in panel coordinates.
                popup->previousButton = CaptionButton(panel, "Previous", ButtonColor::Blue, "<", {-330, -610},
                                                      {180, 120}, Bound(popup, &PopupHowToPlay::PreviousPage));
                popup->nextButton = CaptionButton(panel, "Next", ButtonColor::Blue, ">", {330, -610}, {180, 120},
                                                  Bound(popup, &PopupHowToPlay::NextPage));
                popup->pageText = Label(panel, "Page", "", {0, -610}, {300, 70}, 44, kSoftInk);
                CloseCross(panel, Closer(popup));
                // Comes after the pages, the example's tiles and the buttons are all stored,
                // because waking the popup earlier would show it half-filled fields.
                g.SetActive(true);
            }};
}

}  // namespace pf::PopupTemplates
