/*
 * Checks the install's advertising id and the launcher for installed desktop programs. The id
 * tests switch DataDir between temporary folders and drop the cached id to imitate new launches
 * and other installs. The launcher tests split Exec lines directly, then write real entries and a
 * small script and read back the arguments the script received. DataDir and the XDG variables are
 * process-wide, so they are cleared at the end of the tests that set them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "platform/device/advertising_id.h"
#include "platform/device/app_launcher.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct Folder {
    // Process id plus clock count keeps the name apart from other runs and from a second Folder in
    // the same test.
    fs::path path = fs::temp_directory_path() / ("pf_device_" + std::to_string(::getpid()) + "_" +
                                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A file that is missing or cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A new launch of the same install: the folder is read afresh.
void Relaunch(const fs::path& dir) {
    // Setting the folder alone is not enough for a relaunch to the same place: the cached id has
    // to go too, or the next Get would not prove that the file was read.
    DataDir::Set(dir);
    AdvertisingId::ForgetCached();
}

TEST(AdvertisingId, OneRandomVersion4IdPerInstallThatThePlayerCanResetOrWithhold) {
    Folder a, b;
    // The fixed 4 is the UUID version, and [89ab] allows the four possible digits of the standard
    // variant.
    const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    LogCapture log;
    DataDir::Set(a.path);
    const std::string id = AdvertisingId::Get();
    EXPECT_TRUE(std::regex_match(id, uuid4)) << id;
    EXPECT_EQ(AdvertisingId::Get(), id);
    Relaunch(a.path);
    EXPECT_EQ(AdvertisingId::Get(), id) << "kept in the data folder";
    // No ForgetCached here: a change of folder by itself must bring up a different id.
    DataDir::Set(b.path);
    EXPECT_NE(AdvertisingId::Get(), id) << "another install, another id";

    DataDir::Set(a.path);
    const std::string fresh = AdvertisingId::Reset();
    EXPECT_NE(fresh, id);
    Relaunch(a.path);
    EXPECT_EQ(AdvertisingId::Get(), fresh);

    AdvertisingId::SetOptOut(true);
    Relaunch(a.path);
    // The opt-out is stored as well, so it holds after a relaunch and Get answers with an empty
    // string.
    EXPECT_EQ(AdvertisingId::Get(), "");
    EXPECT_TRUE(AdvertisingId::IsOptedOut());
    // Searches the raw file text, so the old id may not linger under any key.
    EXPECT_EQ(Read(a.path / AdvertisingId::kFileName).find(fresh), std::string::npos) << "an opt-out forgets the id";
    AdvertisingId::SetOptOut(false);
    // Opting back in makes a new id. The earlier one was erased and cannot return.
    const std::string back = AdvertisingId::Get();
    EXPECT_TRUE(std::regex_match(back, uuid4));
    EXPECT_NE(back, fresh);

    // A damaged file is kept aside and a new id made.
    std::ofstream(a.path / AdvertisingId::kFileName) << "{\"id\": 42";
    Relaunch(a.path);
    EXPECT_TRUE(std::regex_match(AdvertisingId::Get(), uuid4));
    EXPECT_TRUE(log.Contains("is damaged"));

    // None of the three ids handed out may appear in any captured log line.
    for (const std::string& line : log.Lines())
        for (const std::string& secret : {id, fresh, back}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    DataDir::Set({});
}

TEST(DesktopAppLauncher, ExecLinesSplitByTheDesktopEntryRules) {
    struct Case {
        const char* exec;
        std::vector<std::string> args;
    };
    // Field codes such as %U are dropped and %% becomes a single percent sign. Inside quotes a
    // backslash escapes the next quote or dollar sign, so the fourth line gives two arguments, the
    // second being: say "hi" $HOME. A semicolon is an ordinary argument, and an unclosed quote
    // rejects the whole line with an empty list.
    const Case cases[] = {
        {"rewards", {"rewards"}},
        {"rewards --open %U", {"rewards", "--open"}},
        {"\"/opt/My Rewards/bin/run\" -x %f", {"/opt/My Rewards/bin/run", "-x"}},
        {"run \"say \\\"hi\\\" \\$HOME\"", {"run", "say \"hi\" $HOME"}},
        {"run 100%% ; rm -rf x", {"run", "100%", ";", "rm", "-rf", "x"}},
        {"run \"unclosed", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopAppLauncher::SplitExec(c.exec), c.args) << c.exec;
}

// The entry is found under XDG_DATA_HOME or XDG_DATA_DIRS and its program started with an argument
// list: shell syntax in the entry stays inert text.
TEST(DesktopAppLauncher, StartsAnInstalledEntryAndNothingElse) {
    Folder f;
    const fs::path home = f.path / "home", system = f.path / "system";
    fs::create_directories(home / "applications");
    fs::create_directories(system / "applications");
    const fs::path script = f.path / "partner-app", out = f.path / "args.txt";
    // The script writes its argument count, then one argument per line, so the exact splitting can
    // be read from the file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream(system / "applications" / "com.example.rewards.desktop")
        << "[Desktop Entry]\nType=Application\nName=Rewards\nExec=\"" << script.string()
        << "\" --from \"pair flow\" $(touch " << (f.path / "pwned").string() << ") %U\n";
    // The same entry name is written in both folders, hidden in the user's one and visible in the
    // system's.
    std::ofstream(home / "applications" / "com.example.hidden.desktop")
        << "[Desktop Entry]\nType=Application\nExec=" << script.string() << "\nHidden=true\n";
    std::ofstream(system / "applications" / "com.example.hidden.desktop")
        << "[Desktop Entry]\nType=Application\nExec=" << script.string() << "\n";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (f.path / "none").string().append(":").append(system.string()).c_str(), 1);

    DesktopAppLauncher launcher;
    EXPECT_FALSE(launcher.Launch("com.example.missing"));
    EXPECT_FALSE(launcher.Launch("com.example.hidden")) << "the user's hidden entry wins over the system's";
    EXPECT_FALSE(launcher.Launch("../system/applications/com.example.rewards"));
    ASSERT_TRUE(launcher.Launch("com.example.rewards"));
    // The program runs on its own, so the test polls for its end for up to 200 times 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && launcher.Running() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Four arguments arrive: --from, the quoted "pair flow" as one, then "$(touch" and the path
    // with its closing bracket, split at the space. The trailing %U adds none.
    EXPECT_EQ(Read(out), "4\n--from\npair flow\n$(touch\n" + (f.path / "pwned").string() + ")\n");
    EXPECT_FALSE(fs::exists(f.path / "pwned"));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

}  // namespace
}  // namespace pf
