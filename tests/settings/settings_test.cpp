/*
 * Tests how the settings file becomes values, how bad or absent input falls back to defaults, and
 * how the static Settings properties find the live component. The fixture points the resource root
 * at a temporary folder, and tests write their file there before anything loads it. Both the
 * resource root and the settings cache are shared by the whole process, so they are put back after
 * each test. The last test runs without the fixture, against the file in the normal resource root.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Points the resource root at a temporary folder holding one settings file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::Root();
        std::random_device rd;
        // Two random numbers in the name keep runs that happen at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("pf-settings-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "Settings");
        Resources::SetRoot(root);
        Settings::ResetCache();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        Settings::ResetCache();
        // The error_code overload reports a failed removal through `ec` instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight away.
    void Author(const std::string& text) { std::ofstream(root / "Settings/settings.json") << text; }

    fs::path oldRoot, root;
    LogCapture log;
};

TEST_F(SettingsTest, ComponentTakesTheAuthoredValuesAndRestrictedIdsFallBack) {
    Author(R"({"urlPrivacy":"https://example.test/pp","sceneName":"GameStartScene","adSdkKey":"key",
               "adBANNER_ID":"b","adINTER_ID":"i","adRW_ID":"r","adINTER_LIMIT_ID":"i-limit",
               "adRW_LIMIT_ID":"","gameName":"slug","adsTimer":30,"somethingNew":true})");
    Engine engine;
    auto* settings = GameObject::Create(Settings::kObjectName)->AddComponent<Settings>();
    EXPECT_EQ(Settings::URLPrivacy(), "https://example.test/pp");
    EXPECT_EQ(Settings::SceneName(), "GameStartScene");
    EXPECT_EQ(Settings::AdSdkKey(), "key");
    EXPECT_EQ(Settings::GameName(), "slug");
    EXPECT_EQ(Settings::AdsTimer(), 30);
    EXPECT_EQ(Settings::AdBANNER_ID(), "b");
    // A restricted id falls back to its ordinary id both when its key is absent, as here, and when
    // it is an empty string, as with adRW_LIMIT_ID, which reads "r".
    EXPECT_EQ(Settings::AdBANNER_LIMIT_ID(), "b");        // not authored
    EXPECT_EQ(Settings::AdINTER_LIMIT_ID(), "i-limit");   // authored
    EXPECT_EQ(Settings::AdRW_LIMIT_ID(), "r");            // authored empty
    EXPECT_FALSE(log.Contains("SETTINGS:"));

    // A scene builder may still change what the file said; the properties read the live component.
    settings->adsTimer = 60;
    EXPECT_EQ(Settings::AdsTimer(), 60);
}

TEST_F(SettingsTest, BadAuthoredValuesAreReportedAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"adsTimer":"soon","gameName":7,"adRW_ID":"r"})", "adsTimer should be a whole number"},
        {R"({"adsTimer":4.5,"adRW_ID":"r"})", "adsTimer should be a whole number"},
        {R"({"adsTimer":1e12,"adRW_ID":"r"})", "adsTimer should be a whole number"},
        {R"({"adRW_ID":"r")", "is not a JSON object"},
        {R"(["adRW_ID","r"])", "is not a JSON object"},
    };
    // The first three texts are valid JSON with a bad number: a string, a fraction, and 1e12,
    // which is whole but too large for a 32-bit int. The other two are an unclosed object and an
    // array. In each case adsTimer stays at 45, and the gameName of 7 in the first is not turned
    // into text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Author(c.text);
        log.Clear();
        SettingsValues v;
        v.LoadAuthored();
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(v.adsTimer, 45);
        EXPECT_EQ(v.gameName, "");
    }

    fs::remove(root / "Settings/settings.json");
    log.Clear();
    SettingsValues missing;
    EXPECT_FALSE(missing.LoadAuthored());
    EXPECT_TRUE(log.Contains("Settings/settings not found"));
    EXPECT_EQ(missing.adsTimer, 45);
}

TEST_F(SettingsTest, WithoutASettingsObjectTheDefaultsAreReportedAndTheObjectIsFoundOnceItExists) {
    Author(R"({"gameName":"from-file","adsTimer":20})");
    EXPECT_EQ(Settings::GameName(), "");  // no engine at all
    Engine engine;
    EXPECT_EQ(Settings::AdsTimer(), 45);
    int errors = 0;
    // Each comparison adds 0 or 1, so this counts matching lines. The total must be one, although
    // properties were read both without an engine and with an engine that had no Settings object.
    for (auto& l : log.Lines()) errors += l.find("no \"SETTINGS\" object") != std::string::npos;
    EXPECT_EQ(errors, 1);

    GameObject* object = GameObject::Create(Settings::kObjectName);
    object->AddComponent<Settings>()->gameName = "from-scene";
    EXPECT_EQ(Settings::GameName(), "from-scene");

    // A destroyed component is not kept: the next read looks again.
    Destroy(object);
    // Destroy takes effect as frames run, so one is stepped before the property is read again.
    engine.Step(1.0 / 60);
    EXPECT_EQ(Settings::GameName(), "");
}

TEST(ShippedSettings, AuthoredFileSetsEveryDeploymentValue) {
    Settings::ResetCache();
    LogCapture log;
    SettingsValues v;
    ASSERT_TRUE(v.LoadAuthored());
    EXPECT_FALSE(log.Contains("SETTINGS:"));
    EXPECT_EQ(v.sceneName, "GameStartScene");
    // The loop goes over pointers to the members, so a new value that must be filled in needs one
    // more entry here.
    for (const std::string* s : {&v.urlPrivacy, &v.adSdkKey, &v.adBANNER_ID, &v.adINTER_ID, &v.adRW_ID, &v.gameName})
        EXPECT_FALSE(s->empty());
    EXPECT_GT(v.adsTimer, 0);
}

}  // namespace
}  // namespace pf
