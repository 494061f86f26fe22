/*
 * Checks how the data folder is chosen, created, locked, read and written, using real files,
 * links, pipes and locks below a temporary folder. DataDir is state shared by the whole process,
 * so a test that changes it first makes a TempDataDir, which clears the override again at the end;
 * EnvVar does the same for environment variables. Set only notes the folder, and the first Path
 * call creates it. Open takes a lock on the folder that lasts until Close, so each successful Open
 * here is paired with a Close.
 */
#include "engine/data_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "data_dir_fixture.h"
#include "engine/log.h"

namespace pf {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
  public:
    // A null value unsets the variable. The old value is copied at once, because the pointer from
    // getenv may not survive the change; `saved` stays empty if the variable was not set, which
    // differs from being set to "".
    EnvVar(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

  private:
    // Kept as a pointer, not copied, so the name must outlive this object, as a string literal
    // does.
    const char* name;
    std::optional<std::string> saved;
};

TEST(DataDirTest, DefaultFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty XDG_DATA_HOME counts as unset: both "" and null lead to the folder below HOME,
    // while "/x/share" wins over HOME.
    const Case cases[] = {
        {"/x/share", "/h", "/x/share/pairflow"},
        {"", "/h", "/h/.local/share/pairflow"},
        {nullptr, "/h", "/h/.local/share/pairflow"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so every case starts from the real environment.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(DataDir::Default(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDirTest, OverrideIsCreatedOnFirstUseAndClearingItGoesBackToTheDefault) {
    testing::TempDataDir temp;
    // Neither "a" nor "b" exists yet, so Path has to create the missing parents too.
    const auto nested = temp.root / "a" / "b";
    DataDir::Set(nested);
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_EQ(DataDir::Path(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(DataDir::File("prefs.json"), nested / "prefs.json");
    EXPECT_EQ(Application::PersistentDataPath(), nested.string() + "/");

    // Clearing the override makes Path create the default folder, so the default is first moved
    // inside the temporary folder to keep the player's real one untouched.
    EnvVar xdg("XDG_DATA_HOME", (temp.root / "xdg").c_str());
    DataDir::Set({});
    EXPECT_FALSE(DataDir::IsOverridden());
    EXPECT_EQ(DataDir::Path(), temp.root / "xdg" / "pairflow");
    EXPECT_TRUE(std::filesystem::is_directory(temp.root / "xdg" / "pairflow"));
}

TEST(DataDirTest, FolderThatCannotBeMadeIsLoggedOnce) {
    testing::TempDataDir temp;
    testing::WriteText(temp.root / "file", "x");
    LogCapture log;
    // A regular file stands where a parent folder would be needed, so creation fails even for
    // root.
    DataDir::Set(temp.root / "file" / "data");
    DataDir::Path();
    // The second call meets the same failure but must not log it again.
    DataDir::Path();
    int errors = 0;
    for (auto& line : log.Lines()) errors += line.find("Cannot create the data folder") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // Writers then fail on their own instead of writing elsewhere.
    std::string error;
    EXPECT_FALSE(DataDir::WriteAtomically(DataDir::File("x.json"), "{}", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DataDirTest, ReadFileTakesOnlyRegularFilesOfBoundedSize) {
    testing::TempDataDir temp;
    namespace fs = std::filesystem;
    // Path creates the folder, which the pipe and the links below need.
    const fs::path d = DataDir::Path();
    testing::WriteText(d / "plain", "{}");
    testing::WriteText(d / "big", std::string(2000, ' '));
    fs::create_directory(d / "folder");
    // Opening a pipe to read normally waits for a writer, and the device below never reaches an
    // end, so both must be refused by kind before any reading.
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", d / "device");
    fs::create_symlink(d / "plain", d / "link");
    fs::create_symlink(d / "nowhere", d / "dangling");
    using S = DataDir::ReadResult::Status;
    struct Case {
        const char* name;
        S status;
        // Text the error must contain. An empty string is found in every text, so the Ok and
        // Missing rows say nothing about the error.
        const char* says;
    };
    // A name that is absent is Missing, but a link whose target is absent is Refused. "big" holds
    // 2000 bytes against the limit of 1000 passed below.
    const Case cases[] = {
        {"plain", S::Ok, ""},           {"link", S::Ok, ""},
        {"missing", S::Missing, ""},    {"big", S::Refused, "too large"},
        {"folder", S::Refused, "a folder"}, {"pipe", S::Refused, "a named pipe"},
        {"device", S::Refused, "a device"}, {"dangling", S::Refused, "which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = DataDir::ReadFile(d / c.name, 1000);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        if (c.status == S::Refused) {
            EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
        }
        if (c.status == S::Ok) {
            EXPECT_EQ(r.text, "{}");
        }
    }
    // Nothing was created at the dangling link's target.
    EXPECT_FALSE(fs::exists(d / "nowhere"));
}

TEST(DataDirTest, WritingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    testing::TempDataDir temp;
    namespace fs = std::filesystem;
    const fs::path elsewhere = temp.root / "elsewhere";
    testing::WriteText(elsewhere / "real.json", "old");
    const fs::path link = DataDir::File("prefs.json");
    fs::create_symlink(elsewhere / "real.json", link);
    std::string error;
    ASSERT_TRUE(DataDir::WriteAtomically(link, "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::ReadText(elsewhere / "real.json"), "new");
    // The temporary file belongs beside the real target, not beside the link, and none may be left
    // there after a successful write.
    EXPECT_TRUE(testing::FilesStartingWith(elsewhere, "real.json.tmp").empty());

    const fs::path dangling = DataDir::File("dangling.json");
    fs::create_symlink(elsewhere / "gone.json", dangling);
    // A link to nothing is refused instead of having its target created, in line with how ReadFile
    // treats it.
    EXPECT_FALSE(DataDir::WriteAtomically(dangling, "x", &error));
    EXPECT_NE(error.find("dangling.json"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(elsewhere / "gone.json"));

    ASSERT_EQ(::mkfifo(DataDir::File("pipe").c_str(), 0644), 0);
    EXPECT_FALSE(DataDir::WriteAtomically(DataDir::File("pipe"), "x", &error));
    EXPECT_NE(error.find("a named pipe"), std::string::npos) << error;
    // Still a pipe: the refusal must come before anything is renamed over it.
    EXPECT_TRUE(fs::is_fifo(DataDir::File("pipe")));
}

TEST(DataDirTest, OpenRefusesAnUnusableFolderOrOneAnotherProcessHoldsAndClearsStaleTemporaryFiles) {
    testing::TempDataDir temp;
    namespace fs = std::filesystem;
    std::string message;
    testing::WriteText(temp.root / "a-file", "x");
    // The two runs of letters join into one name of 4200 characters, beyond what Linux accepts for
    // a single name or for a whole path.
    const std::string tooLong = (temp.root / std::string(200, 'n')).string() + std::string(4000, 'm');
    struct Case {
        fs::path dir;
        const char* says;
    };
    const Case cases[] = {
        {temp.root / "a-file", "it is not a folder"},
        {temp.root / "a-file" / "below", "cannot use"},
        {tooLong, "too long"},
    };
    for (const Case& c : cases) {
        DataDir::Set(c.dir);
        EXPECT_FALSE(DataDir::Open(&message)) << c.dir;
        EXPECT_NE(message.find("cannot use the data folder"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(testing::ReadText(temp.root / "a-file"), "x");

    // Holding the folder, it clears what saves killed half-way left, whoever wrote them.
    DataDir::Set(temp.path);
    // The two names differ only in their ending: ".tmp-" followed by two numbers marks a leftover
    // save and is cleared, while ".tmp-mine" may be the player's own file and stays.
    testing::WriteText(temp.path / "remote_config.json.tmp-4242-3", "{\"ha");
    testing::WriteText(temp.path / "notes.tmp-mine", "kept");
    ASSERT_TRUE(DataDir::Open(&message)) << message;
    EXPECT_FALSE(std::filesystem::exists(temp.path / "remote_config.json.tmp-4242-3"));
    EXPECT_TRUE(std::filesystem::exists(temp.path / "notes.tmp-mine"));
    DataDir::Close();
    // Another process's lock: a second open file description conflicts just the same.
    const int other = ::open((temp.path / DataDir::kLockFileName).c_str(), O_RDWR);
    // Opened without O_CREAT, so this also shows that the lock file stays in the folder after
    // Close.
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(DataDir::Open(&message));
    EXPECT_EQ(message, "PairFlow is already running with the data folder " + temp.path.string());
    ::close(other);
    // Closing the other descriptor released its lock. The file is still there, so it is the lock
    // and not the file's presence that decides.
    EXPECT_TRUE(DataDir::Open(&message)) << message;
    DataDir::Close();
}

TEST(DataDirTest, AReadOnlyLockFileStillLocks) {
    // As a player's own account meets it (root opens anything for writing, so then the check runs
    // in a child that has given root up).
    testing::TempDataDir temp;
    const auto lock = temp.path / DataDir::kLockFileName;
    testing::WriteText(lock, "");
    ::chmod(lock.c_str(), 0444);
    // Answers with a number because it may run in a forked child, where a failed expectation would
    // not reach the parent's results: 0 is held, 1 not held, 2 refused.
    auto check = [&]() -> int {
        std::string message;
        DataDir::Set(temp.path);
        if (!DataDir::Open(&message)) return 2;
        // Held: another open file description of the same file cannot take it.
        const int other = ::open(lock.c_str(), O_RDONLY);
        // flock needs no write access, so a read-only descriptor can compete for the lock. Failing
        // to open the file does not count as held.
        const bool held = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0;
        if (other >= 0) ::close(other);
        DataDir::Close();
        return held ? 0 : 1;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    // Both are handed to the unprivileged account, so the child can work in the folder while mode
    // 0444 still denies it writing to the lock file.
    const uid_t nobody = 65534;
    ::chown(temp.path.c_str(), nobody, nobody);
    ::chown(lock.c_str(), nobody, nobody);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since the right to change it is lost with root. Leaving through
        // _exit skips the destructors, so the child does not delete the folder the parent still
        // uses.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not held, 2: refused, 3: could not give root up";
}

}  // namespace
}  // namespace pf
