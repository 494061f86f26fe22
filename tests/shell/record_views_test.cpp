/*
 * Walks through the record popups as a player would: board codes, the board of the day, the level
 * map, the statistics and the rules. A test sets up the user data before it loads the home scene,
 * then taps buttons by name and steps the engine until the popup or the dealt board is there.
 * Results are read from the live popup, the global board data, the user data or the statistics,
 * both in memory and on disk. The shared steps live in one fixture, and a second one derived from
 * it saves pictures at two window sizes in two languages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay/auto_player.h"
#include "board/board_code.h"
#include "board/board_tile_data.h"
#include "board/daily_board.h"
#include "data/statistics.h"
#include "engine/i18n.h"
#include "engine/data_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "gameplay/game_play_controller.h"
#include "home_scene_fixture.h"
#include "popups/popup_game_win.h"
#include "popups/popup_how_to_play.h"
#include "popups/popup_message.h"
#include "popups/popup_system.h"
#include "popups/record_views.h"
#include "tiles/game_play_state.h"

namespace pf::testing {
namespace {

namespace fs = std::filesystem;

// Where every tile lies and which picture it shows: the board as a player sees it at the start.
std::vector<int> Layout() {
    const BoardTileData& b = BoardTileData::Instance();
    // The size goes first so that boards of different shape never compare equal: an empty 2 by 3
    // and an empty 3 by 2 board would otherwise give the same six values.
    std::vector<int> cells{b.GetWidth(), b.GetHeight()};
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) cells.push_back(b.GetTileData(x, y));
    return cells;
}

class RecordViews : public HomeSceneFixture {
protected:
    std::string Scene() { return engine->Scenes().ActiveScene()->Name(); }
    // Null while there is no popup system; callers check the result before they use it.
    PopupBase* Current() { return PopupSystem::Instance() ? PopupSystem::Instance()->GetCurrenPopup() : nullptr; }
    void Open(PopupType type) {
        PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::Overlay).Open();
        StepSeconds(0.8);
    }
    // Steps until the play scene has dealt its board.
    GamePlayController* WaitForPlay() {
        // Gives up after 600 steps and returns null, so a board that never comes fails the
        // caller's check instead of hanging the run.
        for (int i = 0; i < 60 * 10; ++i) {
            // The board data is global and says nothing about which scene is up, so it counts only
            // once the play scene is active and its controller is found.
            if (Scene() == "GamePlayScene")
                if (auto* c = Live<GamePlayController>(); c && BoardTileData::Instance().GetTileCount() > 0) return c;
            Step();
        }
        return nullptr;
    }
    // Switches the scene directly, without any popup or button. The user data is not loaded again,
    // so what a test set or a win changed is still there afterwards.
    void GoHome() {
        engine->Scenes().LoadSceneNow("GameStartScene");
        Step(3);
    }
    // Types `code` into the board code popup and presses its play button, as a player would.
    void TypeCode(const std::string& code) {
        Tap("BoardCodeButton");
        StepSeconds(0.8);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers still
        // have to check that the play scene or the popup came up.
        ASSERT_NE(Current(), nullptr);
        ASSERT_EQ(Current()->GetType(), PopupType::BoardCode);
        Tap("InputCode");
        Input::InjectText(code);
        Step(2);
        // Return ends the edit before the button is tapped, so the field has its final text by
        // then.
        Input::InjectKey(KeyCode::Return);
        Step(3);
        Tap("CodePlayButton");
    }
};

TEST_F(RecordViews, ATypedCodePlaysThatExactBoardAndAWrongOneSaysWhy) {
    UserData::Load(false);
    Data().userStatus.level = 40;
    LoadHome();
    const std::string code = BoardCode::Format(31, 424242);

    TypeCode(code);
    GamePlayController* play = WaitForPlay();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->level, 31);
    EXPECT_EQ(play->boardSeed, 424242u);
    const std::vector<int> first = Layout();
    GoHome();
    TypeCode(code);
    ASSERT_NE(WaitForPlay(), nullptr);
    EXPECT_EQ(Layout(), first) << "the same code deals the same board";
    GoHome();
    // Same level, seed one higher: only the seed can account for the different layout.
    TypeCode(BoardCode::Format(31, 424243));
    ASSERT_NE(WaitForPlay(), nullptr);
    EXPECT_NE(Layout(), first) << "another seed deals another board";
    EXPECT_EQ(Data().userStatus.level, 40) << "a code board is no step of the progression";
    GoHome();

    // Each wrong code keeps the player on the home screen with a line that says what is wrong.
    std::string wrongDigit = code;
    // Changes one digit to a different one, with 9 wrapping to 0: a '4' becomes '5', a '9' becomes
    // '0'. Length and character set stay right, so neither "too short" nor "digits only" can
    // apply.
    wrongDigit[3] = wrongDigit[3] == '9' ? '0' : static_cast<char>(wrongDigit[3] + 1);
    // Each entry pairs the typed text with a fragment of the expected message, so the rest of the
    // wording is free to change. The last code is built by Format itself and is refused for its
    // level, not for its digits.
    const std::pair<std::string, std::string> wrong[] = {
        {"", "first"}, {"57-00A213-8", "digits only"}, {"57-0042", "too short"}, {wrongDigit, "typo"},
        {BoardCode::Format(1, 5), "no board"},
    };
    for (const auto& [typed, says] : wrong) {
        TypeCode(typed);
        StepSeconds(1);
        EXPECT_EQ(Scene(), "GameStartScene") << typed;
        auto* popup = dynamic_cast<PopupBoardCode*>(Current());
        ASSERT_NE(popup, nullptr) << typed;
        EXPECT_NE(popup->messageText->GetText().find(says), std::string::npos)
            << typed << ": " << popup->messageText->GetText();
        // The next round taps the home screen's button again, so the popup has to be gone first.
        PopupSystem::Instance()->CloseAllPopups();
        StepSeconds(0.8);
    }
}

TEST_F(RecordViews, TheBoardOfTheDayIsTheSameBoardOnTheSameDateAndItsCodeDealsItToo) {
    UserData::Load(false);
    Data().userStatus.level = 4;
    SetCalendar({2026, 12, 22, 10, 0, 0});
    LoadHome();
    // UtcNow follows the calendar set above, so this gives the same board whatever day the tests
    // run.
    const DailyBoard today = DailyBoard::For(DateTime::UtcNow());
    EXPECT_GE(today.board.level, DailyBoard::kFirstLevel);
    EXPECT_EQ(today.date, "2026-12-22");

    // Returns null when the play scene does not come up, which each caller checks.
    auto playDaily = [&] {
        Tap("DailyBoardButton");
        StepSeconds(0.8);
        Tap("DailyPlayButton");
        return WaitForPlay();
    };
    GamePlayController* play = playDaily();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->level, today.board.level);
    const std::vector<int> first = Layout();
    GoHome();
    // Later the same UTC day: the same board.
    SetCalendar({2026, 12, 22, 22, 30, 0});
    ASSERT_NE(playDaily(), nullptr);
    EXPECT_EQ(Layout(), first);
    GoHome();
    TypeCode(BoardCode::Format(today.board.level, today.board.seed));
    ASSERT_NE(WaitForPlay(), nullptr);
    EXPECT_EQ(Layout(), first) << "the code of the board of the day deals it";
    GoHome();
    // The next day has another board.
    SetCalendar({2026, 12, 23, 9, 0, 0});
    // The home scene was loaded while the calendar still said the 22nd, so this passes only if the
    // date is read after that load.
    ASSERT_NE(playDaily(), nullptr);
    EXPECT_NE(Layout(), first);
}

TEST_F(RecordViews, TheBoardOfTheDayPaysOnItsFirstClearOnlyAndMarksTheCalendar) {
    UserData::Load(false);
    Data().userStatus.level = 4;
    SetCalendar({2026, 12, 22, 10, 0, 0});
    LoadHome();
    for (int round = 0; round < 2; ++round) {
        Tap("DailyBoardButton");
        StepSeconds(0.8);
        Tap("DailyPlayButton");
        GamePlayController* play = WaitForPlay();
        ASSERT_NE(play, nullptr);
        // Taken anew in each round: the second round's baseline already contains the first round's
        // pay.
        const int coins = Data().userStatus.coinCount;
        // Three seconds of play give the clear a time; the check for more than 2.5 further down
        // leaves some slack.
        GamePlayState::Play();
        StepSeconds(3);
        // The board's clear event calls this: the win of the board, as the last pair would give it.
        play->HandleGameWin();
        StepSeconds(2);
        auto* win = dynamic_cast<PopupGameWin*>(Current());
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->captionText->GetText(), "TODAY'S BOARD");
        EXPECT_NE(win->codeText->GetText().find(BoardCode::Format(play->level, play->boardSeed)), std::string::npos);
        if (round == 0) EXPECT_GE(Data().userStatus.coinCount, coins + 20);
        else EXPECT_EQ(Data().userStatus.coinCount, coins) << "a second clear of the same day pays nothing";
        EXPECT_EQ(Data().userStatus.level, 4);
        GoHome();
    }
    const DailyRecord* record = Statistics::Current().FindDaily("2026-12-22");
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->bestTime, 2.5f);
    Tap("DailyBoardButton");
    StepSeconds(0.8);
    auto* popup = dynamic_cast<PopupDailyBoard*>(Current());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->countText->GetText(), "Days cleared: 1");
    // December 2026 starts on a Tuesday: the 22nd is cell 22.
    EXPECT_TRUE(popup->calendar[22].cleared->gameObject()->ActiveSelf());
    // Weeks start on Monday, so the 1st, a Tuesday, is cell 1 and cell numbers match the days of
    // this month. Cell 21 is the 21st, which was not cleared.
    EXPECT_FALSE(popup->calendar[21].cleared->gameObject()->ActiveSelf());
    EXPECT_EQ(popup->calendar[22].day->GetText(), "22");
}

// A level won is counted at once, so a game killed right after keeps it; then the file is damaged by
// hand and the next start keeps what still reads, sets the file aside and tells the player.
TEST_F(RecordViews, AStatisticsRecordSurvivesAKillAndADamagedFile) {
    UserData::Load(false);
    Data().userStatus.level = 2;
    LoadHome();
    ASSERT_TRUE(PlayOneWinAndComeHome().back);
    // Stops the auto player, so it cannot play on and change the record while the file is
    // examined.
    AutoPlayer::Ensure()->gameObject()->SetActive(false);
    ASSERT_EQ(Data().userStatus.level, 3);

    // What is on disk now, as a killed game leaves it: no quit, no save at the end.
    const fs::path file = Statistics::FilePath();
    DataDir::ReadResult read = DataDir::ReadFile(file);
    ASSERT_EQ(read.status, DataDir::ReadResult::Status::Ok);
    Statistics::ParseResult onDisk = Statistics::FromJson(read.text);
    ASSERT_TRUE(onDisk.record);
    // Points into `onDisk`, which lives to the end of the test, so its best time can still be
    // compared after the restart has replaced the global record.
    const LevelRecord* level2 = onDisk.record->Find(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->wins, 1);
    EXPECT_GE(level2->tries, 1);
    EXPECT_GT(level2->bestTime, 0);
    EXPECT_EQ(onDisk.record->currentStreak, 1);
    EXPECT_EQ(onDisk.record->lastDayPlayed, "2026-12-22");

    // One field damaged: the wins of level 2 become a text.
    std::string text = read.text;
    const std::string wins = "\"wins\":1";
    ASSERT_NE(text.find(wins), std::string::npos) << text;
    // The text is still valid JSON; only the type of this one field is wrong. Level 2 is the only
    // level won, so the first match is its entry.
    text.replace(text.find(wins), wins.size(), "\"wins\":\"lots\"");
    { std::ofstream(file, std::ios::trunc) << text; }
    // Stands in for a new process: the old engine is gone before the statics are reset and the new
    // one is built, so the record checked below has to come from the file. The stream above was a
    // temporary and closed at the end of its statement, so the damaged text is already on disk.
    engine.reset();
    ResetGameStatics();
    EngineConfig config;
    engine = std::make_unique<Engine>(config);
    RegisterGameScenes(engine->Scenes());
    ManagerAds::Init(false);
    UserData::Load(false);
    LoadHome();
    StepSeconds(0.5);
    const LevelRecord* kept = Statistics::Current().Find(2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->bestTime, level2->bestTime) << "the fields that read are kept";
    // A field that does not read falls back to zero without taking its neighbours along.
    EXPECT_EQ(kept->wins, 0);
    EXPECT_GE(kept->tries, 1);
    bool aside = false;
    // The end of the set-aside name varies, so the folder is searched for the fixed beginning.
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        aside |= e.path().filename().string().starts_with("statistics.json.corrupt-");
    EXPECT_TRUE(aside) << "the damaged file is kept beside";
    auto* message = dynamic_cast<PopupMessage*>(Current());
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->textContent->GetText().find("statistics file"), std::string::npos);
}

// A level won plays again from the map; it counts in the statistics, but the progression stays where
// it was and the board pays nothing.
TEST_F(RecordViews, ALevelWonPlaysAgainFromTheMapWithoutPayOrProgress) {
    UserData::Load(false);
    Data().userStatus.level = 3;
    Data().userStatus.coinCount = 100;
    LoadHome();
    Tap("LevelMapButton");
    StepSeconds(0.8);
    auto* map = dynamic_cast<PopupLevelMap*>(Current());
    ASSERT_NE(map, nullptr);
    // Cells and button names count from 0 while levels count from 1: cell 1 and the button
    // "Level1" both stand for level 2.
    EXPECT_TRUE(map->cells[1].button->interactable);   // level 2, won
    EXPECT_FALSE(map->cells[2].button->interactable);  // level 3, the next one: the play button's
    EXPECT_FALSE(map->cells[3].root->ActiveSelf());  // level 4, not reached
    Tap("Level2");  // the third cell: level 3 does nothing
    StepSeconds(1);
    EXPECT_EQ(Scene(), "GameStartScene");
    Tap("Level1");
    GamePlayController* play = WaitForPlay();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->level, 2);
    GamePlayState::Play();
    StepSeconds(2);
    play->HandleGameWin();
    StepSeconds(2);
    EXPECT_EQ(Data().userStatus.level, 3);
    EXPECT_EQ(Data().userStatus.coinCount, 100);
    auto* win = dynamic_cast<PopupGameWin*>(Current());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->levelText->GetText(), "2");
    EXPECT_FALSE(win->receiveX2Button->interactable) << "nothing to double";
    const LevelRecord* r = Statistics::Current().Find(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->wins, 1);
    // Next goes on with the player's own next level.
    win->NextLevelButtonPress();
    StepSeconds(3);
    // Reads the controller found before the win, so this relies on the next level being dealt in
    // the same play scene.
    EXPECT_EQ(play->level, 3);
}

TEST_F(RecordViews, HowToPlayIsReachedFromTheSettingsAndItsExampleMoves) {
    UserData::Load(false);
    LoadHome();
    Tap("SettingButton");
    StepSeconds(0.8);
    Tap("Btn_HowToPlay");
    StepSeconds(0.8);
    auto* rules = dynamic_cast<PopupHowToPlay*>(Current());
    ASSERT_NE(rules, nullptr);
    auto* example = rules->gameObject()->GetComponentInChildren<ConnectExample>();
    ASSERT_NE(example, nullptr);
    // Long enough for the example to finish at least one round by itself.
    StepSeconds(6);
    EXPECT_GE(example->Rounds(), 1);
    Tap("Next");
    Tap("Next");
    Tap("Next");
    // Pages count from 0, so three presses lead from the first page to page 3, the last, where
    // there is nothing further to turn to.
    EXPECT_EQ(rules->Page(), 3);
    EXPECT_FALSE(rules->nextButton->interactable);
}

// Pictures of each new view at a portrait and a landscape window, in English and in German (the
// longest words), kept under screenshots/ of the working folder for people to look at.
class RecordScreenshots : public RecordViews,
                          public ::testing::WithParamInterface<std::tuple<int, int, const char*>> {
protected:
    // Render mode and window size have to be set before the base SetUp, which brings the engine up
    // with them. The language follows, still ahead of any scene the test loads. If it cannot be
    // used, the ASSERT keeps the test body from running.
    void SetUp() override {
        render = RenderMode::Software;
        width = std::get<0>(GetParam());
        height = std::get<1>(GetParam());
        language = std::get<2>(GetParam());
        RecordViews::SetUp();
        ASSERT_TRUE(I18n::Use(language)) << language;
    }
    // The language is global: left on German, it would break later tests that compare English
    // labels such as "TODAY'S BOARD".
    void TearDown() override {
        I18n::Reset();
        RecordViews::TearDown();
    }
    std::string language;
    void Save(const std::string& name) {
        // Renders one more frame, so the picture shows the latest state.
        Step();
        fs::create_directories("screenshots");
        // English gets no suffix: records_home_540x960.png, but records_home_540x960_de.png for
        // German.
        const std::string path = "screenshots/records_" + name + "_" + std::to_string(width) + "x" +
                                 std::to_string(height) + (language == "en" ? "" : "_" + language) + ".png";
        ASSERT_TRUE(engine->GetGraphics().SaveScreenshot(path)) << path;
        // Samples a coarse grid, 30 by 40 points at 540x960. A blank or nearly plain frame has too
        // few distinct colours to pass.
        std::set<uint32_t> colours;
        for (int y = 0; y < height; y += 24)
            for (int x = 0; x < width; x += 18) colours.insert(engine->GetGraphics().ReadPixel(x, y));
        EXPECT_GT(colours.size(), 30u) << path;
    }
};

TEST_P(RecordScreenshots, EachView) {
    UserData::Load(false);
    Data().userStatus.level = 23;
    Statistics& stats = Statistics::Current();
    // Varied but repeatable numbers for the 22 levels won. Level 5, for example, gets 1 + 2 = 3
    // tries and a win at 20 + 35 + 5 = 60 seconds.
    for (int level = 1; level < 23; ++level) {
        for (int t = 0; t < 1 + level % 3; ++t) stats.RecordTry(level, "2026-12-20");
        stats.RecordWin(level, 20.f + 7.f * static_cast<float>(level % 6) + static_cast<float>(level), 1 + level % 3);
    }
    // Level 23 is tried on two days but never won, in line with the player's level set above.
    stats.RecordTry(23, "2026-12-21");
    stats.RecordTry(23, "2026-12-22");
    // Days below 10 get a leading zero to fit the date form used as key: day 3 becomes
    // "2026-12-03", with a time of 98.
    for (int day : {3, 4, 8, 15, 21}) stats.RecordDailyWin("2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day), 95.f + day);
    // Saved before the home scene loads, so memory and file agree from here on.
    Statistics::Save();
    LoadHome();
    StepSeconds(1.2);
    Save("home");
    for (auto [type, name] : {std::pair{PopupType::Statistics, "statistics"}, {PopupType::LevelMap, "level_map"},
                              {PopupType::DailyBoard, "daily_board"}, {PopupType::Setting, "settings"}}) {
        Open(type);
        Save(name);
        // Popups open as overlays, so each one is closed before the next picture, or it could show
        // beneath.
        PopupSystem::Instance()->CloseAllPopups();
        StepSeconds(0.8);
    }
    // A refused code leaves the popup open with its message, which is what this picture shows.
    TypeCode("57-004213-9");
    StepSeconds(0.5);
    Save("board_code_wrong");
    PopupSystem::Instance()->CloseAllPopups();
    StepSeconds(0.8);
    Open(PopupType::HowToPlay);
    StepSeconds(1.35);  // the example's path drawn, its pair not yet gone
    Save("how_to_play_1");
    // The first page is already saved, so three taps give the pictures numbered 2 to 4.
    for (int page = 2; page <= 4; ++page) {
        Tap("Next");
        StepSeconds(0.3);
        Save("how_to_play_" + std::to_string(page));
    }
    PopupSystem::Instance()->CloseAllPopups();
    StepSeconds(0.8);
    Tap("DailyBoardButton");
    StepSeconds(0.8);
    Tap("DailyPlayButton");
    GamePlayController* play = WaitForPlay();
    ASSERT_NE(play, nullptr);
    StepSeconds(2);
    GamePlayState::Play();
    // Called directly, so the win popup can be pictured without clearing the board pair by pair.
    play->HandleGameWin();
    StepSeconds(3);
    Save("win_daily");
}

INSTANTIATE_TEST_SUITE_P(Windows, RecordScreenshots,
                         ::testing::Values(std::tuple{540, 960, "en"}, std::tuple{1280, 720, "en"},
                                           std::tuple{540, 960, "de"}, std::tuple{1280, 720, "de"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name to be unique, so the language is part of it:
                             // 540x960_en and 540x960_de.
                             return std::to_string(std::get<0>(info.param)) + "x" + std::to_string(std::get<1>(info.param)) +
                                    "_" + std::get<2>(info.param);
                         });

}  // namespace
}  // namespace pf::testing
