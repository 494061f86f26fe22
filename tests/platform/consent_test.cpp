#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "../engine/data_dir_fixture.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/consent/consent_region.h"
#include "platform/consent/desktop_consent.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Sets one environment variable for the test's scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }

private:
    // The pointer is kept without copying the text, so the name must outlive this object; string
    // literals do.
    const char* name;
    // Empty when the variable did not exist before. The destructor then unsets it, where writing
    // back "" would leave a variable that was not there.
    std::optional<std::string> previous;
};

TEST(ConsentRegion, LocaleTerritoriesAndTheBannerRule) {
    // A locale without a two-letter territory gives an empty region, and an empty region requires
    // the banner. So "es_419.UTF-8" yields "" and true, because 419 is not two letters, while
    // "pt_br" is upper-cased to "BR" and yields false.
    struct Case {
        const char* locale;
        const char* region;
        bool banner;
    } cases[] = {
        {"fr_FR.UTF-8", "FR", true},   {"de_CH", "CH", true},        {"en_GB.ISO-8859-1", "GB", true},
        {"nb_NO@euro", "NO", true},    {"en_US.UTF-8", "US", false}, {"ja_JP", "JP", false},
        {"pt_br", "BR", false},        {"C", "", true},              {"C.UTF-8", "", true},
        {"POSIX", "", true},           {"en", "", true},             {"es_419.UTF-8", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ConsentRegion::OfLocale(c.locale), c.region);
        EXPECT_EQ(ConsentRegion::BannerRequired(ConsentRegion::OfLocale(c.locale)), c.banner);
    }
}

TEST(ConsentRegion, TheSettingWinsThenLcAllThenLcMessagesThenLang) {
    LogCapture log;
    // LC_ALL is removed first, since a value from the machine running the test would outrank the
    // two variables set here.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", "it_IT.UTF-8"), lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(ConsentRegion::Device(), "IT");
    // The configured region beats the environment, which still says IT, and is upper-cased on the
    // way.
    EXPECT_EQ(ConsentRegion::Device("us"), "US");
    {
        ScopedEnv over("LC_ALL", "C");  // set and not empty: it decides, and names no territory
        EXPECT_EQ(ConsentRegion::Device(), "");
    }
    {
        // An empty variable counts as unset, so the search moves on to LANG and finds US. Compare
        // the "C" above, which stops the search.
        ScopedEnv blank("LC_MESSAGES", "");
        EXPECT_EQ(ConsentRegion::Device(), "US");
    }
    // An unusable setting does not fall back to the environment: the result is "" and not IT, and
    // a warning is logged.
    EXPECT_EQ(ConsentRegion::Device("France"), "");
    EXPECT_TRUE(log.Contains("not a two-letter code"));
}

// The desktop tool in a fresh data folder, with a headless engine for its dialog.
class DesktopConsentTest : public ::testing::Test {
protected:
    // The clock is frozen so that the stored decision time can be compared as exact text. Two
    // scenes are registered so that a test can change scene under an open dialog.
    void SetUp() override {
        Log::SetStderr(false);
        Clock::Set(Clock::TimePoint{} + std::chrono::seconds(1798156800));  // 2026-12-25T00:00:00Z
        engine = std::make_unique<Engine>();
        engine->Scenes().Register("A", 0, nullptr);
        engine->Scenes().Register("B", 1, nullptr);
        engine->Scenes().LoadSceneNow("A");
    }
    void TearDown() override {
        engine.reset();
        Clock::Reset();
        Log::SetStderr(true);
    }
    // Tools made from the same region and ruleset share one file in the fixture's folder, so a
    // second tool behaves like the next start of the program.
    DesktopConsentOptions Options(const std::string& region, const std::string& ruleset = "1") {
        DesktopConsentOptions o;
        o.services = {{"gRgdNAcP1", "Ads", false}, {"81hTzzryT68W-S", "Analytics", false}};
        o.configuredRegion = region;
        o.file = dir.path / "consent.json";
        o.rulesetVersion = ruleset;
        // The builder adds nothing to the dialog and just counts calls, which shows how many
        // dialogs were really built.
        o.buildDialog = [this](ConsentDialog&) { ++looksBuilt; };
        return o;
    }
    // Starts a tool and returns what it reported.
    ConsentStatus Start(DesktopConsent& tool) {
        // The callback writes to this local by reference, so the answer has to arrive during
        // Initialize. If it does not, the test is marked failed and a default status is returned
        // in place of reading an empty optional.
        std::optional<ConsentStatus> got;
        tool.Initialize([&](const ConsentStatus& s) { got = s; }, [](const std::string& e) { FAIL() << e; });
        EXPECT_TRUE(got) << "the desktop tool answers before Initialize returns";
        return got.value_or(ConsentStatus{});
    }
    std::string FileText() {
        std::ifstream in(dir.path / "consent.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    testing::TempDataDir dir;
    std::unique_ptr<Engine> engine;
    LogCapture log;
    int looksBuilt = 0;
};

TEST_F(DesktopConsentTest, FirstStartAsksAndTheAnswerIsStoredThenAppliedWithoutAsking) {
    std::vector<ServiceConsent> answered;
    {
        DesktopConsent tool(Options("DE"));
        ConsentStatus s = Start(tool);
        EXPECT_TRUE(s.bannerRequiredAtLocation);
        EXPECT_TRUE(s.shouldCollectConsent);
        ASSERT_EQ(s.consents.size(), 2u);

        int dismissed = 0;
        tool.ShowFirstLayer([&](const std::vector<ServiceConsent>& c) {
            answered = c;
            ++dismissed;
        });
        tool.ShowFirstLayer([&](const std::vector<ServiceConsent>& c) {
            answered = c;
            ++dismissed;
        });  // asked twice while up: one dialog, the newer callback answers
        EXPECT_EQ(looksBuilt, 1);
        ConsentDialog* dialog = tool.Dialog();
        ASSERT_NE(dialog, nullptr);
        // The dialog stays above a scene change until it is answered.
        engine->Scenes().LoadSceneNow("B");
        ASSERT_TRUE(tool.IsFirstLayerShown());
        // Both services start refused. Toggling index 1 turns Analytics on and leaves Ads off, so
        // the saved answer is {false, true}, as checked below.
        dialog->Toggle(1);
        dialog->SaveChoices();
        dialog->AcceptAll();  // a second tap after the answer changes nothing
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(tool.IsFirstLayerShown());
        // The dialog counts as closed at once, but its object is looked up after one more frame
        // has run.
        engine->Step(1.0 / 60);
        EXPECT_EQ(engine->FindObject("ConsentDialog"), nullptr);
    }
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_FALSE(answered[0].status);
    EXPECT_TRUE(answered[1].status);
    const std::string text = FileText();
    EXPECT_NE(text.find("\"rulesetVersion\": \"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"decidedAt\": \"2026-12-25T00:00:00Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"decision\": \"chosen\""), std::string::npos) << text;
    // A leftover .tmp file would mean that saving had not finished cleanly.
    EXPECT_FALSE(fs::exists(dir.path / "consent.json.tmp"));

    // The region still requires a banner, but the stored answer means there is nothing to collect.
    // The two flags are independent.
    DesktopConsent next(Options("DE"));
    ConsentStatus s = Start(next);
    EXPECT_TRUE(s.bannerRequiredAtLocation);
    EXPECT_FALSE(s.shouldCollectConsent);
    ASSERT_EQ(s.consents.size(), 2u);
    EXPECT_EQ(s.consents[0].templateId, "gRgdNAcP1");
    EXPECT_FALSE(s.consents[0].status);
    EXPECT_TRUE(s.consents[1].status);
}

TEST_F(DesktopConsentTest, OutsideTheBannerRegionsNothingIsCollected) {
    DesktopConsent tool(Options("US"));
    ConsentStatus s = Start(tool);
    EXPECT_FALSE(s.bannerRequiredAtLocation);
    EXPECT_FALSE(s.shouldCollectConsent);
}

TEST_F(DesktopConsentTest, ADamagedOrOutdatedDecisionAsksAgainAndADamagedFileIsKeptAside) {
    // The JSON stops in the middle of a value, as after an interrupted write.
    const std::string damaged = "{\"rulesetVersion\":\"1\",\"decision\":";
    testing::WriteText(dir.path / "consent.json", damaged);
    {
        DesktopConsent tool(Options("FR"));
        EXPECT_TRUE(Start(tool).shouldCollectConsent);
        EXPECT_TRUE(log.Contains("is damaged"));
        bool aside = false;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().starts_with("consent.json.corrupt-")) {
                aside = true;
                std::ifstream in(e.path());
                std::stringstream ss;
                ss << in.rdbuf();
                EXPECT_EQ(ss.str(), damaged);
            }
        EXPECT_TRUE(aside);
        // An empty callback is accepted, so the answer can be given without a listener.
        tool.ShowFirstLayer({});
        tool.Dialog()->AcceptAll();
    }
    DesktopConsent same(Options("FR"));
    EXPECT_FALSE(Start(same).shouldCollectConsent);
    // The file was saved under ruleset "1". Asking for "2" makes the stored answer outdated,
    // though the file itself is intact.
    DesktopConsent newer(Options("FR", "2"));
    ConsentStatus s = Start(newer);
    EXPECT_TRUE(s.shouldCollectConsent);
    EXPECT_FALSE(s.consents[0].status) << "consents given under the old rules do not carry over";
}

// Something in the decision file's place that is no readable file is set aside as damaged text is:
// the user is asked again, and the answer is stored where the old file was.
TEST_F(DesktopConsentTest, AnUnreadableDecisionFileIsSetAsideAndTheUserIsAskedAgain) {
    const fs::path file = dir.path / "consent.json";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inner"); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a dangling link", [&] { fs::create_symlink(dir.path / "gone.json", file); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        fs::create_directories(dir.path);
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        make();
        const fs::file_type type = fs::symlink_status(file).type();
        {
            DesktopConsent tool(Options("FR"));
            std::optional<ConsentStatus> got;
            std::string error;
            tool.Initialize([&](const ConsentStatus& st) { got = st; }, [&](const std::string& e) { error = e; });
            ASSERT_TRUE(got) << error;
            EXPECT_TRUE(got->shouldCollectConsent);
            EXPECT_TRUE(log.Contains("cannot be read"));
            int aside = 0;
            for (const auto& e : fs::directory_iterator(dir.path))
                if (e.path().filename().string().starts_with("consent.json.corrupt-")) {
                    ++aside;
                    EXPECT_EQ(fs::symlink_status(e.path()).type(), type) << "moved as it was";
                }
            EXPECT_EQ(aside, 1);
            tool.ShowFirstLayer({});
            tool.Dialog()->AcceptAll();
        }
        EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
        DesktopConsent next(Options("FR"));
        ConsentStatus s = Start(next);
        EXPECT_FALSE(s.shouldCollectConsent) << "the new answer is on file";
        EXPECT_TRUE(s.consents[0].status);
        engine->Step(1.0 / 60);
    }
}

}  // namespace
}  // namespace pf
