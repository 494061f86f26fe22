/*
 * Feeds argument lists to ParseCommandLine and checks both outcomes: filled options when the
 * program should go on, or an exit flag, exit code and text when it should stop. No game is
 * started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_line.h"

namespace pf {
namespace {

// Puts a program name in front, as argv[0] would hold. The pointers are collected after the
// insert, which can move the strings, and they stay valid only until this function returns.
CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pairflow");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AppCommandLineTest, OptionsReachTheirFields) {
    // "a b" is one argument, so the space must survive parsing.
    auto cli = Parse({"--data-dir", "/d", "--assets", "a b", "--headless", "--frames", "600", "--screenshot",
                      "s.png", "--scene", "GamePlayScene", "--seed", "42", "--autoplay", "--dev", "--verbose"});
    ASSERT_FALSE(cli.exit) << cli.output;
    const AppOptions& o = cli.options;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assets, "a b");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.scene, "GamePlayScene");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.dev);
    EXPECT_TRUE(o.verbose);

    // With no arguments frames is 0, the unset value; typing --frames 0 is refused in the test
    // below.
    auto plain = Parse({});
    ASSERT_FALSE(plain.exit);
    EXPECT_FALSE(plain.options.headless);
    EXPECT_FALSE(plain.options.verbose);
    EXPECT_EQ(plain.options.frames, 0);
    EXPECT_FALSE(plain.options.seed.has_value());
    EXPECT_TRUE(plain.options.scene.empty());
    // --seed 0 is a seed, not "no seed".
    EXPECT_EQ(Parse({"--seed", "0"}).options.seed, std::optional<uint32_t>(0));
}

// Help and mistakes both set exit; the code tells them apart, 0 for a request that was met and 2
// for a wrong command line.
TEST(AppCommandLineTest, HelpVersionAndMistakesStopTheProgram) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string output;  // part of what is printed
    };
    // The seed is 32 bits wide, at most 4294967295, so 99999999999 must be refused and not cut
    // down, and -1 must not wrap round to a large seed.
    const Case cases[] = {
        {{"--help"}, 0, "--screenshot FILE"},
        {{"-h"}, 0, "--data-dir DIR"},
        {{"--version"}, 0, std::string("pairflow ") + PF_VERSION},
        {{"--frames", "0"}, 2, "--frames"},
        {{"--frames", "-3"}, 2, "--frames"},
        {{"--frames", "many"}, 2, "--frames"},
        {{"--frames"}, 2, "--frames"},
        {{"--seed", "-1"}, 2, "--seed"},
        {{"--seed", "99999999999"}, 2, "--seed"},
        {{"--colour"}, 2, "--colour"},
        {{"extra"}, 2, "extra"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        auto cli = Parse(c.args);
        EXPECT_TRUE(cli.exit);
        EXPECT_EQ(cli.exitCode, c.exitCode);
        EXPECT_NE(cli.output.find(c.output), std::string::npos) << cli.output;
    }
}

}  // namespace
}  // namespace pf
