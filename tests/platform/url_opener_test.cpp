/*
 * Checks which addresses may be opened, that refused ones stop before the installed opener, and
 * how the system opener starts a program. UrlOpener::Open filters an address first and then passes
 * it to the opener given to Set, here one that records what it gets. The system opener is tested
 * on its own with small shell scripts, whose files and log lines show which arguments arrived and
 * how failures are reported.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OnlyWebAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme must be http or https in either case, a host must follow it, and no space or
    // control character may appear anywhere.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.pairflow", true},
        {"HTTP://example.com", true},
        {"https://example.com/a;b$(touch${IFS}x)`id`|&", true},  // legal URL characters, harmless without a shell
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/\t", false},
        {"ftp://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsWebUrl(c.url), c.ok) << c.url;
}

TEST(UrlOpener, RefusedAddressNeverReachesTheOpener) {
    LogCapture log;
    auto rec = std::make_unique<RecordingUrlOpener>();
    // Ownership moves into UrlOpener on the next line, so this pointer is only borrowed and must
    // be read before Set(nullptr).
    auto* r = rec.get();
    UrlOpener::Set(std::move(rec));
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
    EXPECT_TRUE(UrlOpener::Open("https://example.com/game"));
    EXPECT_EQ(r->opened, std::vector<std::string>{"https://example.com/game"});
    EXPECT_TRUE(log.Contains("Refusing to open"));
    UrlOpener::Set(nullptr);
}

// The system opener hands the address over as one argument with no shell between: a stand-in program
// writes the arguments it got, and the shell syntax in the address stays inert text.
TEST(UrlOpener, SystemOpenerPassesTheAddressAsOneArgument) {
    // The process id keeps test runs at the same time apart, and remove_all clears what an earlier
    // run with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("pf_url_opener_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "fake-open";
    fs::path out = dir / "args.txt";
    {
        // The inner scope closes the script before it is run; a file still open for writing cannot
        // be executed on Linux.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    const std::string url = "https://example.com/p?a=1&b=$(touch " + (dir / "pwned").string() + ");`true`";
    {
        SystemUrlOpener opener(script.string());
        ASSERT_TRUE(opener.Open(url));
        // Open returns while the program is still running, so this waits up to 200 times 10 ms, or
        // 2 s, for it to end.
        for (int i = 0; i < 200 && opener.Running() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(opener.Running(), 0u);
    }
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The first line is the argument count, the second the address unchanged. Had a shell read it,
    // touch would have created the file checked next.
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // Failures go to the log file only: nothing of the program's complaints or of ours on the terminal.
    fs::path failing = dir / "failing-open";
    {
        std::ofstream s(failing);
        s << "#!/bin/sh\necho 'no method available for opening' >&2\necho out\nexit 3\n";
    }
    fs::permissions(failing, fs::perms::owner_all);
    const fs::path terminal = dir / "terminal.txt";
    // Descriptor 2 itself is redirected, because child processes inherit it. The old one is kept
    // so that it can be put back before the checks run.
    const int saved = ::dup(2);
    const int into = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(into, 0);
    ::dup2(into, 2);
    LogCapture log;
    {
        SystemUrlOpener opener(failing.string());
        ASSERT_TRUE(opener.Open("https://example.com/partner"));
        for (int i = 0; i < 200 && opener.Running() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SystemUrlOpener missing((dir / "no-such-program").string());
        // A program that cannot be started is reported at once by the return value, while a
        // failing exit status shows up only later, in the log.
        EXPECT_FALSE(missing.Open("https://example.com"));
    }
    ::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(into);
    EXPECT_TRUE(log.Contains("did not start"));
    EXPECT_TRUE(log.Contains("https://example.com/partner: " + failing.string() + " ended with status 3"));
    EXPECT_EQ(fs::file_size(terminal), 0u) << "said on the terminal";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pf
