/*
 * Drives RunApp from start to exit inside the test process, with two tiny scenes, and judges it by
 * its exit code, its log and what a probe component counted. The probe's callbacks write to one
 * file-wide record, since the probe itself is already destroyed when RunApp returns. The fixture
 * clears that record before a test and afterwards restores the resource root, the options and
 * logging to stderr. The codes expected here are 0 for a good run, 1 when the window or the
 * screenshot fails, and 2 when the scene or asset folder does not exist.
 */
#include "engine/app_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "data_dir_fixture.h"
#include "engine/app_options.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace pf {
namespace {

struct RunRecord {
    int updates = 0;
    int quits = 0;
    int destroys = 0;
    bool autoplaySeen = false;
    double lastDelta = 0;
};
// Counts add up over several runs within one test, so a test that needs the figures of a later run
// alone sets this to {} first.
RunRecord record;

class RunProbe : public Component {
  public:
    void Update() override {
        ++record.updates;
        // Read from the global options, which shows that RunApp published the ones it was given
        // before the first update.
        record.autoplaySeen = AppOptions::Get().autoplay;
        record.lastDelta = Time::unscaledDeltaTime();
    }
    void OnApplicationQuit() override {
        ++record.quits;
        // Written during the quit: must still reach the file.
        PlayerPrefs::SetInt("quitSeen", record.updates);
    }
    void OnDestroy() override { ++record.destroys; }
};

// Both scenes carry a probe, so the counts work whichever one opens. The number is the one shown
// before the name when an unknown scene is asked for.
void RegisterTestScenes(SceneManager& scenes) {
    scenes.Register("First", 0, [](Scene&) { GameObject::Create("Probe")->AddComponent<RunProbe>(); });
    scenes.Register("Second", 1, [](Scene&) {
        GameObject::Create("Probe")->AddComponent<RunProbe>();
        GameObject::Create("Second");
    });
}

class AppRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record = {};
        savedRoot = Resources::Root();
        Log::SetStderr(false);
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot);
        // The options are global: without this, one test's autoplay flag would still be set in the
        // next.
        AppOptions::Get() = {};
        Log::SetStderr(true);
    }
    AppOptions Headless(int frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = dir.path.string();
        return o;
    }
    testing::TempDataDir dir;
    std::filesystem::path savedRoot;
};

TEST_F(AppRunnerTest, FrameLimitQuitsLikeClosingTheWindow) {
    AppOptions o = Headless(30);
    o.autoplay = true;
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 0);
    // Start on the first frame, then an update per frame at a fixed 1/60 s.
    EXPECT_EQ(record.updates, 30);
    EXPECT_FLOAT_EQ(record.lastDelta, 1.0f / 60);
    EXPECT_EQ(record.quits, 1);
    EXPECT_EQ(record.destroys, 1);
    EXPECT_TRUE(record.autoplaySeen);

    // Drops the values held in memory, so that the next read has to come from the file. It finds
    // 30, the update count at the time of the quit; -1 would mean the late write was lost.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("quitSeen", -1), 30);
    EXPECT_NE(testing::ReadText(dir.path / "pairflow.log").find("Quit after 30 frames"), std::string::npos);
}

TEST_F(AppRunnerTest, APipeOrAFolderAtTheLogFileDoesNotHangTheStart) {
    for (const char* kind : {"pipe", "folder"}) {
        SCOPED_TRACE(kind);
        const std::filesystem::path at = dir.path / "pairflow.log";
        // The fixture only names the data folder, so it has to exist before a pipe or folder can
        // be put in it.
        std::filesystem::create_directories(dir.path);
        std::filesystem::remove_all(at);
        if (std::string(kind) == "pipe") ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        else std::filesystem::create_directory(at);
        LogCapture log;
        // Without the check the run would wait for ever for a reader of the pipe.
        EXPECT_EQ(RunApp(Headless(3), RegisterTestScenes, "."), 0);
        EXPECT_TRUE(log.Contains("Cannot write the log file"));
        std::filesystem::remove_all(at);
        DataDir::Close();
    }
}

TEST_F(AppRunnerTest, SceneOptionPicksTheFirstScene) {
    AppOptions o = Headless(2);
    o.scene = "Second";
    LogCapture log;
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 0);
    EXPECT_EQ(record.quits, 1);

    o.scene = "Nowhere";
    log.Clear();
    // An unknown name ends the run with 2 and lists the registered scenes, rather than falling
    // back to the first one.
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 2);
    EXPECT_TRUE(log.Contains("No scene named 'Nowhere'; the scenes are: 0 First, 1 Second"));
}

TEST_F(AppRunnerTest, MissingAssetFolderIsAnError) {
    AppOptions o = Headless(1);
    o.assets = (dir.root / "no-such-assets").string();
    LogCapture log;
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 2);
    EXPECT_TRUE(log.Contains("does not exist"));
    EXPECT_EQ(record.updates, 0);
}

TEST_F(AppRunnerTest, WindowThatCannotOpenEndsTheRunWithAClearError) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer. From then on `old` only tells
    // whether the variable was set at all, which an empty copy could not.
    const std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    AppOptions o = Headless(5);
    o.headless = false;
    LogCapture log;
    const int code = RunApp(o, RegisterTestScenes, ".");
    if (old)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("No window could be opened"));
    EXPECT_EQ(record.updates, 0);
}

TEST_F(AppRunnerTest, HeadlessScreenshotIsAPng) {
    AppOptions o = Headless(3);
    o.screenshot = (dir.root / "shot.png").string();
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 0);
    const std::string png = testing::ReadText(o.screenshot);
    // A PNG signature is 8 bytes long, with the letters at positions 1 to 3 after a non-ASCII
    // first byte.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // A screenshot that cannot be written fails the run, after a normal quit.
    record = {};
    o.screenshot = (dir.root / "missing-folder" / "shot.png").string();
    EXPECT_EQ(RunApp(o, RegisterTestScenes, "."), 1);
    EXPECT_EQ(record.quits, 1);
}

}  // namespace
}  // namespace pf
