/*
 * Starts the real game program on prepared data folders and judges it from outside, by its exit
 * code, its printed text and the files it leaves. Rows() builds a table of damages; the first test
 * gives each row a new RunDir, applies the damage, runs the game and then calls the row's check.
 * The second test uses folder paths that cannot serve at all and expects a single line of output.
 * The third keeps one instance running in a forked child and starts another on the same folder,
 * which only proves something once the first one holds the lock.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "e2e_support.h"

namespace pf::e2e {
namespace {

namespace fs = std::filesystem;

// The game program started on a data folder that a hostile or unlucky user has damaged. In every row
// the game starts (or refuses) promptly with a message naming the problem, and nothing it could read
// is lost. A row that hung would be stopped by `timeout` and fail on its exit code.
struct Row {
    // Also selects the kind of run: a name containing "wins" gets the long autoplay run instead of
    // RunBriefly.
    const char* name;
    std::function<void(RunDir&)> damage;
    int exitCode;
    // Each text must occur somewhere in the output; an empty list demands nothing.
    std::vector<std::string> says;                 // in the program's output
    std::function<void(RunDir&, const std::string&)> check;  // what must hold afterwards
};

// Long enough in frames for the boot's wait for the partner service (at most 150 frames) and the home
// screen that loads the progress file after it.
ProcessResult RunBriefly(RunDir& dir) { return RunGame("--headless --frames 400 --data-dir '" + dir.Arg() + "'"); }

// A valid save at level 9. Rows that damage a different file write it too, to show that the
// progress survives. It has no goldPigData, which the row with the link elsewhere relies on.
constexpr const char* kPlayed = R"({"userStatus":{"level":9,"coinCount":300,"starCount":40,"name":"Ann"}})";

void WriteUser(RunDir& d, const std::string& text) { WriteText(d.UserFile(), text); }

// Uses symlink_status, which does not follow links, so a link is reported as a link and not as its
// target. It also looks at a pipe without opening it, which could block the test.
std::string TypeOf(const fs::path& p) {
    switch (fs::symlink_status(p).type()) {
        case fs::file_type::fifo: return "fifo";
        case fs::file_type::directory: return "directory";
        case fs::file_type::symlink: return "symlink";
        case fs::file_type::regular: return "regular";
        case fs::file_type::not_found: return "none";
        default: return "other";
    }
}

std::vector<Row> Rows() {
    // The rows outlive this function, so the checks that use this helper copy it with [=]; a
    // captured reference would dangle.
    auto level = [](RunDir& d) { return JsonInt(ReadText(d.UserFile()), "level"); };
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so a plain
    // read by the game would hang or run on without finishing in those rows.
    return {
        {"pipe as the progress file",
         [](RunDir& d) { ASSERT_EQ(::mkfifo(d.UserFile().c_str(), 0644), 0); },
         0,
         {"a named pipe", "userdata_pairflow.txt"},
         [](RunDir& d, const std::string&) { EXPECT_EQ(TypeOf(d.UserFile()), "fifo"); }},
        {"pipe as prefs.json",
         [](RunDir& d) {
             WriteUser(d, kPlayed);
             ASSERT_EQ(::mkfifo(d.PrefsFile().c_str(), 0644), 0);
         },
         0,
         {"a named pipe", "prefs.json"},
         [=](RunDir& d, const std::string&) {
             EXPECT_EQ(TypeOf(d.PrefsFile()), "fifo");
             EXPECT_EQ(level(d), 9);
         }},
        {"pipe as the statistics file",
         [](RunDir& d) {
             WriteUser(d, kPlayed);
             ASSERT_EQ(::mkfifo((d.path / "statistics.json").c_str(), 0644), 0);
         },
         0,
         {"a named pipe", "statistics.json"},
         [=](RunDir& d, const std::string&) {
             EXPECT_EQ(TypeOf(d.path / "statistics.json"), "fifo");
             EXPECT_EQ(level(d), 9);
         }},
        {"a field of the statistics file damaged",
         [](RunDir& d) {
             WriteUser(d, kPlayed);
             // Only wins has a wrong type. The message names it by its place in the list, counted
             // from 0, as "levels item 0.wins".
             WriteText(d.path / "statistics.json",
                       R"({"version":1,"levels":[{"level":4,"bestTime":61,"stars":2,"tries":3,"wins":"lots"}]})");
         },
         0,
         {"STATISTICS FILE REPAIRED", "levels item 0.wins"},
         [=](RunDir& d, const std::string&) {
             // A repaired file leaves a copy of the original aside as well, while the file under
             // the usual name goes on with the values that could be read, such as the time of 61.
             EXPECT_EQ(d.FilesStartingWith("statistics.json.corrupt-").size(), 1u);
             EXPECT_NE(ReadText(d.path / "statistics.json").find("\"bestTime\":61"), std::string::npos);
             EXPECT_EQ(level(d), 9);
         }},
        {"link to a device as the progress file",
         [](RunDir& d) { fs::create_symlink("/dev/zero", d.UserFile()); },
         0,
         {"a device"},
         [](RunDir& d, const std::string&) { EXPECT_EQ(fs::read_symlink(d.UserFile()), "/dev/zero"); }},
        {"folder as the progress file",
         [](RunDir& d) { fs::create_directory(d.UserFile()); },
         0,
         {"a folder", "userdata_pairflow.txt"},
         [](RunDir& d, const std::string&) { EXPECT_EQ(TypeOf(d.UserFile()), "directory"); }},
        {"folder as prefs.json",
         [](RunDir& d) { fs::create_directory(d.PrefsFile()); },
         0,
         {"a folder", "prefs.json"},
         [](RunDir& d, const std::string&) { EXPECT_EQ(TypeOf(d.PrefsFile()), "directory"); }},
        {"link to a progress file elsewhere",
         [](RunDir& d) {
             fs::create_directories(d.path / "elsewhere");
             WriteText(d.path / "elsewhere" / "progress.txt", kPlayed);
             fs::create_symlink(d.path / "elsewhere" / "progress.txt", d.UserFile());
         },
         0,
         {},
         [](RunDir& d, const std::string&) {
             // Saving has to go through the link to its target; replacing the path itself would
             // turn the link into a regular file and leave the real progress behind.
             EXPECT_EQ(TypeOf(d.UserFile()), "symlink");
             const std::string saved = ReadText(d.path / "elsewhere" / "progress.txt");
             EXPECT_EQ(JsonInt(saved, "level"), 9) << saved;
             // Level 9 would also be found if nothing had been saved. The goldPigData key is not
             // in kPlayed, so it shows that the game wrote this file.
             EXPECT_NE(saved.find("goldPigData"), std::string::npos) << "written by this run: " << saved;
         }},
        {"dangling link as the progress file",
         [](RunDir& d) { fs::create_symlink(d.path / "gone" / "progress.txt", d.UserFile()); },
         0,
         {"userdata_pairflow.txt is a link to", "which does not exist"},
         [](RunDir& d, const std::string&) {
             EXPECT_EQ(TypeOf(d.UserFile()), "symlink");
             // The game must not create the missing target folder in order to save.
             EXPECT_FALSE(fs::exists(d.path / "gone"));
         }},
        {"huge progress file",
         [](RunDir& d) { WriteUser(d, std::string(kPlayed) + std::string(6 << 20, ' ')); },
         0,
         {"too large"},
         [](RunDir& d, const std::string&) {
             // The text is valid JSON followed by 6 << 20 = 6,291,456 blanks, so it is refused for
             // its size alone. An unchanged size shows that it was neither cut nor written over.
             EXPECT_EQ(fs::file_size(d.UserFile()), std::string(kPlayed).size() + (6u << 20));
         }},
        {"huge name",
         [](RunDir& d) {
             WriteUser(d, R"({"userStatus":{"level":9,"name":")" + std::string(100000, 'n') + "\"}}");
         },
         0,
         {"USER DATA FILE REPAIRED", "userStatus.name"},
         [=](RunDir& d, const std::string&) {
             const std::string saved = ReadText(d.UserFile());
             // The name of 100,000 letters is cut to 16. The closing quote in the search text
             // matters: without it, a longer name would match too.
             EXPECT_NE(saved.find("\"name\":\"" + std::string(16, 'n') + "\""), std::string::npos) << saved;
             EXPECT_EQ(level(d), 9);
             EXPECT_EQ(d.FilesStartingWith("userdata_pairflow.txt.corrupt-").size(), 1u);
         }},
        {"INT_MAX and negative counts, then wins",
         [](RunDir& d) {
             // Both counts start at the largest int, so a reward added to them without a limit
             // would overflow. The negative values have to be repaired on loading.
             WriteUser(d, R"({"userStatus":{"level":-3,"coinCount":2147483647,"starCount":2147483647},)"
                          R"("boosterData":{"findMatchCount":-5},"goldPigData":{"coinAmount":-1}})");
         },
         0,
         {"USER DATA FILE REPAIRED"},
         [](RunDir& d, const std::string& out) {
             const std::string saved = ReadText(d.UserFile());
             // Shows that levels were really won; without wins, the unchanged counts below would
             // prove nothing about adding to a full count.
             EXPECT_GT(JsonInt(saved, "level").value_or(0), 2) << "the autoplay run won levels\n" << out;
             EXPECT_EQ(JsonInt(saved, "coinCount"), 2147483647) << saved;
             EXPECT_EQ(JsonInt(saved, "starCount"), 2147483647) << saved;
             // The fallback of -1 makes a missing field fail the check.
             EXPECT_GE(JsonInt(saved, "findMatchCount").value_or(-1), 0) << saved;
         }},
        // The consent answer cannot be kept where something unreadable lies: it goes aside, the player is
        // asked again (never "no consent" with nobody asked), and the answer can be stored again.
        {"pipe as consent.json",
         [](RunDir& d) { ASSERT_EQ(::mkfifo((d.path / "consent.json").c_str(), 0644), 0); },
         0,
         {"consent.json cannot be read", "a named pipe", "the user is asked again"},
         [](RunDir& d, const std::string&) {
             // The pipe has left this name and no new answer has been stored under it by the end
             // of the run.
             EXPECT_EQ(TypeOf(d.path / "consent.json"), "none");
             const auto aside = d.FilesStartingWith("consent.json.corrupt-");
             ASSERT_EQ(aside.size(), 1u);
             // Still a pipe, so it was moved as it is and not replaced by a copy of its contents.
             EXPECT_EQ(TypeOf(aside[0]), "fifo");
             EXPECT_EQ(ReadText(d.LogFile()).find("CONSENT SDK ERROR"), std::string::npos);
         }},
        {"wrong types",
         [](RunDir& d) {
             // 12.0 is a whole number and is kept as level 12, whereas coinCount and rate must be
             // named in the repair message.
             WriteUser(d, R"({"userStatus":{"level":12.0,"coinCount":"many","name":null},"tempData":{"rate":1}})");
         },
         0,
         {"USER DATA FILE REPAIRED", "coinCount", "rate"},
         [=](RunDir& d, const std::string&) { EXPECT_EQ(level(d), 12); }},
    };
}

TEST(DamagedDataFolder, EveryRowStartsWithAClearMessageAndLosesNothingReadable) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        RunDir dir;
        row.damage(dir);
        const bool wins = std::string(row.name).find("wins") != std::string::npos;
        const auto started = std::chrono::steady_clock::now();
        // The fixed seed makes the boards repeat, and 12,000 frames leave time to win some of
        // them.
        const ProcessResult run = wins ? RunGame("--headless --autoplay --seed 3 --frames 12000 --data-dir '" +
                                                 dir.Arg() + "'")
                                       : RunBriefly(dir);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // For the reader of the test output only; no limit is checked here.
        std::printf("  %-45s exit %d in %.2f s\n", row.name, run.exitCode, seconds);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.output;
        for (const std::string& text : row.says) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        row.check(dir, run.output);
    }
}

TEST(DamagedDataFolder, AnUnusableFolderStopsTheStartWithOneLine) {
    RunDir dir;
    WriteText(dir.path / "a-file", "x");
    // The single names, of 200 and 250 letters, stay below the usual limit of 255, so it is the
    // whole path that is too long. One such part has over 950 characters, and the five joined
    // below exceed the 4,096 that Linux allows for a path.
    const std::string tooLong = (dir.path / std::string(200, 'n')).string() + "/" + std::string(250, 'm') + "/" +
                                std::string(250, 'm') + "/" + std::string(250, 'm');
    struct Case {
        std::string folder;
        const char* says;
    };
    // The first path is a file itself, and the second would need a folder inside that file, so
    // neither can be used or created.
    std::vector<Case> cases = {
        {(dir.path / "a-file").string(), "it is not a folder"},
        {(dir.path / "a-file" / "below").string(), "cannot use the data folder"},
        {tooLong + "/" + tooLong + "/" + tooLong + "/" + tooLong + "/" + tooLong, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ProcessResult run = RunGame("--headless --frames 120 --data-dir '" + c.folder + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // One line, and the game went no further.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // The file in the way keeps its content and is not replaced by a folder.
    EXPECT_EQ(ReadText(dir.path / "a-file"), "x");
}

TEST(DamagedDataFolder, ASecondInstanceOnTheSameFolderSaysSoAndTouchesNothing) {
    RunDir dir;
    WriteText(dir.UserFile(), kPlayed);
    // The first instance plays on for a long while.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child sends its output to /dev/null and becomes the game. If execl fails, _exit ends it
    // without running destructors, so it cannot carry on with the rest of the test or clean up
    // objects that the parent still uses.
    if (first == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string arg = dir.Arg();
        ::execl(PF_GAME_BINARY, PF_GAME_BINARY, "--headless", "--frames", "100000000", "--data-dir", arg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until it holds the folder.
    bool held = false;
    // Tries up to 500 times with 10 ms between, so it gives up after about five seconds.
    for (int i = 0; i < 500 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Opened without O_CREAT: the lock file must come from the game, and a failure just means
        // that it is not there yet.
        const int fd = ::open((dir.path / "pairflow.lock").c_str(), O_RDWR);
        if (fd < 0) continue;
        // With LOCK_NB a lock held by the game makes flock fail at once instead of waiting. If the
        // test gets the lock itself, closing the descriptor gives it up again.
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
    }
    ASSERT_TRUE(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its log and files are in place
    const std::string log = ReadText(dir.LogFile()), user = ReadText(dir.UserFile());

    // Has to finish while the first instance is alive. Only then is the first killed, as its
    // 100,000,000 frames would go on far too long, and waitpid collects it so that no zombie
    // remains.
    const ProcessResult second = RunBriefly(dir);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("PairFlow is already running with the data folder " + dir.Arg()), std::string::npos)
        << second.output;
    EXPECT_EQ(ReadText(dir.UserFile()), user);
    // Just the first line is compared, because the first instance may have added more to its log
    // since the copy was taken.
    EXPECT_TRUE(ReadText(dir.LogFile()).starts_with(log.substr(0, log.find('\n')))) << "the first one's log stays";
}

}  // namespace
}  // namespace pf::e2e
