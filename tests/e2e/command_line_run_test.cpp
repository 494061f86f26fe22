#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e_support.h"

namespace pf::e2e {
namespace {

// The game program itself, started as a player or a script would start it.

TEST(CommandLineRun, AutoplayForAFixedNumberOfFramesQuitsCleanlyAndSavesProgressPastTheFirstLevel) {
    RunDir dir;
    const int frames = 60 * 60 * 3;
    const ProcessResult run = RunGame("--headless --autoplay --seed 3 --frames " + std::to_string(frames) +
                                      " --data-dir '" + dir.Arg() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The terminal gets warnings and errors only; the log file has every line.
    EXPECT_EQ(run.output.find("Quit after"), std::string::npos) << run.output;
    EXPECT_NE(ReadText(dir.LogFile()).find("Quit after " + std::to_string(frames) + " frames"), std::string::npos);

    const std::string saved = ReadText(dir.UserFile());
    ASSERT_FALSE(saved.empty()) << run.output;
    const auto level = JsonInt(saved, "level");
    ASSERT_TRUE(level) << saved;
    EXPECT_GT(*level, 2) << "three minutes of play clear the first board and win the second\n" << saved;
    EXPECT_GE(JsonInt(saved, "coinCount").value_or(0), 20) << saved;
}

// The seed option replays a run: the same seed and frame count end in the same saved progress.
// The partner service answers in wall-clock time, and headless frames do not keep to it: its reply
// ends the boot's wait for the partner id after a varying number of frames. The replay is checked
// with a partner host that refuses at once, so the boot always waits its five tries.
// A window (on the dummy video driver) with sound through ALSA: where there is no sound card, ALSA's
// own complaints go to the log file and the terminal gets the game's one line at most.
TEST(CommandLineRun, NoSoundCardLeavesNoAlsaNoiseOnTheTerminal) {
    RunDir dir;
    const char* was = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const ProcessResult run = RunGame("--frames 30 --data-dir '" + dir.Arg() + "'");
    if (was)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
}

TEST(CommandLineRun, TheSameSeedReplaysTheSameRun) {
    RunDir first, second, assets;
    const char* shipped = std::getenv("PF_ASSETS");
    ASSERT_NE(shipped, nullptr) << "PF_ASSETS names the assets folder (ctest sets it)";
    std::filesystem::copy(shipped, assets.path, std::filesystem::copy_options::recursive);
    std::string settings = ReadText(assets.path / "Settings" / "settings.json");
    const std::string embedded = "\"partnerApiHost\": \"embedded\"";
    ASSERT_NE(settings.find(embedded), std::string::npos) << settings;
    settings.replace(settings.find(embedded), embedded.size(), "\"partnerApiHost\": \"https://127.0.0.1:9\"");
    WriteText(assets.path / "Settings" / "settings.json", settings);
    const std::string args =
        "--headless --autoplay --seed 9 --frames 12000 --assets '" + assets.path.string() + "' --data-dir ";
    ASSERT_EQ(RunGame(args + "'" + first.Arg() + "'").exitCode, 0);
    ASSERT_EQ(RunGame(args + "'" + second.Arg() + "'").exitCode, 0);
    const std::string a = ReadText(first.UserFile()), b = ReadText(second.UserFile());
    EXPECT_GT(JsonInt(a, "level").value_or(0), 2) << a;
    // Progress only: a claimed reward would carry the wall-clock time of its claim.
    for (const char* key : {"level", "coinCount", "starCount", "tilePackIndex", "coinAmount"})
        EXPECT_EQ(JsonInt(a, key), JsonInt(b, key)) << key;
}

// Damaged files from an earlier run: the game says so, keeps each one aside untouched, and plays on
// from fresh values that it saves normally.
TEST(CommandLineRun, DamagedPlayerAndPreferenceFilesAreReportedKeptAsideAndTheGameRuns) {
    RunDir dir;
    const std::string badUser = "{\"userStatus\":{\"level\":7,";  // cut off mid-write
    const std::string badPrefs = "\x01\x02 not a preference file";
    WriteText(dir.UserFile(), badUser);
    WriteText(dir.PrefsFile(), badPrefs);

    const ProcessResult run = RunGame("--headless --frames 240 --data-dir '" + dir.Arg() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("USER DATA FILE DAMAGED"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Preference file"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
    EXPECT_NE(ReadText(dir.LogFile()).find("Quit after 240 frames"), std::string::npos);

    const auto userAside = dir.FilesStartingWith("userdata_pairflow.txt.corrupt-");
    ASSERT_EQ(userAside.size(), 1u) << run.output;
    EXPECT_EQ(ReadText(userAside[0]), badUser);
    const auto prefsAside = dir.FilesStartingWith("prefs.json.corrupt-");
    ASSERT_EQ(prefsAside.size(), 1u) << run.output;
    EXPECT_EQ(ReadText(prefsAside[0]), badPrefs);

    const std::string fresh = ReadText(dir.UserFile());
    EXPECT_EQ(JsonInt(fresh, "level"), 1) << fresh;
    const std::string log = ReadText(dir.LogFile());
    EXPECT_NE(log.find("USER DATA FILE DAMAGED"), std::string::npos);
    EXPECT_NE(log.find("is damaged"), std::string::npos);
}

}  // namespace
}  // namespace pf::e2e
