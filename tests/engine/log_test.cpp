/*
 * Checks where log lines go and what they may contain: the file gets all four levels, stderr shows
 * only warnings and errors unless verbose, older files move up a number when a new one is opened,
 * and Clean escapes and shortens text. The log is shared by the whole process, so the fixture
 * closes the file and resets both switches after each test.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

#include "data_dir_fixture.h"

namespace pf {
namespace {

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length, and 0 marks a byte that cannot begin a character (0x80
        // to 0xBF). The euro sign starts with 0xE2, so n is 3.
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // The length check comes before the loop reads s[i + k], and it also catches a character
        // cut short at the end.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

class LogTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, and before the member dir is destroyed, so the
    // file is closed while its folder object still exists.
    void TearDown() override {
        Log::CloseFile();
        Log::SetVerbose(false);
        Log::SetStderr(true);
    }
    // Logs one line of each level and returns what reached stderr. The file stays open across both
    // calls, so it collects the lines of the quiet and the verbose run.
    std::string RunWithStderr(bool verbose) {
        Log::SetStderr(true);
        Log::SetVerbose(verbose);
        ::testing::internal::CaptureStderr();
        Log::Debug("LOAD DATA HERE");
        Log::Info("Loading scene GameStartScene");
        Log::Warning("Can not move tile");
        Log::Error("USER DATA SAVE FAILED: disk full");
        return ::testing::internal::GetCapturedStderr();
    }
    testing::TempDataDir dir;
};

TEST_F(LogTest, TheFileKeepsEveryLevelWhileStderrShowsProblemsUnlessVerbose) {
    const auto file = dir.path / "pairflow.log";
    std::filesystem::create_directories(dir.path);
    ASSERT_TRUE(Log::OpenFile(file.string()));

    const std::string quiet = RunWithStderr(false);
    EXPECT_EQ(quiet.find("LOAD DATA HERE"), std::string::npos);
    EXPECT_EQ(quiet.find("Loading scene"), std::string::npos);
    EXPECT_NE(quiet.find("[warning] Can not move tile"), std::string::npos);
    EXPECT_NE(quiet.find("[error] USER DATA SAVE FAILED: disk full"), std::string::npos);

    const std::string verbose = RunWithStderr(true);
    EXPECT_NE(verbose.find("[debug] LOAD DATA HERE"), std::string::npos);
    EXPECT_NE(verbose.find("[info] Loading scene GameStartScene"), std::string::npos);

    // Closed before reading, so that no line is still waiting in a buffer.
    Log::CloseFile();
    const std::string text = testing::ReadText(file);
    for (const char* line : {"[debug] LOAD DATA HERE", "[info] Loading scene GameStartScene",
                             "[warning] Can not move tile", "[error] USER DATA SAVE FAILED: disk full"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(LogTest, EachRunMovesThePreviousFilesUpAndDropsTheOldest) {
    const auto file = dir.path / "pairflow.log";
    std::filesystem::create_directories(dir.path);
    // Two runs more than are kept, so files must drop off the end. If 3 were kept there would be 5
    // runs: run 5 in pairflow.log, runs 4 to 2 in files 1 to 3, and run 1 gone.
    const int runs = static_cast<int>(Log::kKeptFiles) + 2;
    for (int run = 1; run <= runs; ++run) {
        ASSERT_TRUE(Log::OpenFile(file.string()));
        Log::Info("run " + std::to_string(run));
        Log::CloseFile();
    }
    EXPECT_NE(testing::ReadText(file).find("run " + std::to_string(runs)), std::string::npos);
    for (std::size_t back = 1; back <= Log::kKeptFiles; ++back) {
        const auto old = dir.path / ("pairflow." + std::to_string(back) + ".log");
        EXPECT_NE(testing::ReadText(old).find("run " + std::to_string(runs - back)), std::string::npos) << old;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / ("pairflow." + std::to_string(Log::kKeptFiles + 1) + ".log")));
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsReportedNotThrown) {
    // A plain file stands where the data folder should be.
    testing::WriteText(dir.path, "not a folder");
    EXPECT_FALSE(Log::OpenFile((dir.path / "pairflow.log").string()));
    // Has no check of its own: the test passes if logging without an open file does not throw.
    Log::Info("still logging");
}

TEST_F(LogTest, OutsideTextCanNeitherFloodNorForgeLines) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    // Long enough that a cut is certain. With "x" in front the characters start at bytes 1, 4, 7
    // and so on, so a cut after, say, 3000 bytes would split one.
    std::string euros;
    while (euros.size() < 3 * Log::kMaxLineBytes) euros += euro;
    struct Case {
        const char* name;
        std::string line;
        std::string expectStart;
        bool cut;
    };
    // The literal with \x01 is in two pieces because a hex escape takes in all hex digits after
    // it, and c is one. Tab is the control character expected to stay as it is.
    const Case cases[] = {
        {"short line untouched", "Row = 0 Column = 1", "Row = 0 Column = 1", false},
        {"new line shown escaped", "Bob\n[error] forged", "Bob\\n[error] forged", false},
        {"other control characters", std::string("a\rb\x01" "c\tz"), "a\\rb\\x01c\tz", false},
        {"five million characters", "name: " + std::string(5'000'000, 'x'), "name: xxx", true},
        {"cut between the bytes of a character", "x" + euros, "x" + euro, true},
    };
    for (const Case& c : cases) {
        const std::string out = Log::Clean(c.line);
        EXPECT_TRUE(out.starts_with(c.expectStart)) << c.name << ": " << out.substr(0, 40);
        EXPECT_TRUE(ValidUtf8(out)) << c.name;
        // The extra 64 bytes leave room for the note that says the line was cut.
        EXPECT_LE(out.size(), Log::kMaxLineBytes + 64) << c.name;
        EXPECT_EQ(out.find("line cut") != std::string::npos, c.cut) << c.name;
        EXPECT_EQ(out.find('\n'), std::string::npos) << c.name;
    }
    // The same limit is checked through Info, to show that ordinary logging shortens text too and
    // still gives one line.
    LogCapture capture;
    Log::Info(std::string(100'000, 'y'));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_LT(capture.Lines()[0].size(), Log::kMaxLineBytes + 64);
}

}  // namespace
}  // namespace pf
