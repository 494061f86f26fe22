/*
 * Drives the static ManagerRemoteConfig calls against three kinds of backend: a local test
 * service, the embedded partner service and an in-memory fake SDK. The tests that use a backend
 * install the endpoint or SDK before Init, then step frames, because the start, the fetch and the
 * activation happen over later frames. Results are read from ShouldDisplayPopUp, the captured log
 * and the calls the fake recorded. The fixture gives each test its own data folder, a save store
 * holding a partner id, and a Settings object named for the game.
 */
#include "services/manager_remote_config.h"

#include <gtest/gtest.h>

#include "partner/partner_server.h"
#include "platform/rsa/rsa_encryption.h"

#include "../data/data_test_dir.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "platform/remote_config/fake_remote_config.h"
#include "platform/remote_config/service_remote_config.h"
#include "data/manager_save.h"
#include "engine/prefs.h"
#include "services/embedded_partner_service.h"
#include "settings/settings.h"
#include "testing/config_service.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

using testing::ConfigService;

class ManagerRemoteConfigTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        // The data folder is switched before the preferences are unloaded and the save store is
        // initialised, so that what they load next comes from the temporary folder and not from an
        // earlier test.
        EngineFixture::SetUp();
        DataDir::Set(dir.path);
        PlayerPrefs::Unload();
        ManagerSave::Init();
        SetPartner(true);
        GameObject::Create(Settings::kObjectName)->AddComponent<Settings>()->gameName = "pairflow";
    }
    void TearDown() override {
        // Objects are destroyed while the temporary folder is still the data folder, so anything
        // they write on the way out lands there.
        engine->DestroyAllNow();
        PlayerPrefs::Unload();
        DataDir::Set({});
        EngineFixture::TearDown();
    }
    // Steps frames, giving the local server time to answer, until `done` or 10 s pass.
    bool StepUntil(const std::function<bool()>& done) {
        return testing::PollUntil(done, [this] { Step(); });
    }

    // A partner player is one with a partner id in the save store.
    static void SetPartner(bool partner) { ManagerSave::SetQuentaID(partner ? "\"P-1042\"" : "-1"); }

    testdata::TempDir dir;
};

TEST_F(ManagerRemoteConfigTest, ThePartnerFlagIsFalseUntilTheServicesValueIsActiveAndSurvivesAFailedFetchNextRun) {
    ConfigService service;
    // Without certificates there is no service to talk to, so the test is skipped and not failed.
    if (!service.ok) GTEST_SKIP() << "openssl could not make test certificates";
    ManagerRemoteConfig::SetServiceEndpoint(service.BaseUrl(), service.CaFile());
    ManagerRemoteConfig::Init();
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp());
    Step(2);  // the SDK starts, the defaults are set, the fetch goes out
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp()) << "before the fetch completes";

    ASSERT_TRUE(StepUntil([&] { return log.Contains("Remote config, fetch success"); }));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(log.Contains("PopUp value : True"));
    EXPECT_TRUE(ManagerRemoteConfig::ShouldDisplayPopUp());
    // The flag needs both halves: an active value of true and a partner id. Taking the id away
    // turns it off although the active value is still true, and putting it back restores it for
    // the second run below.
    SetPartner(false);
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp()) << "never without a partner id";
    SetPartner(true);

    // The next run: the service fails, the value activated last time holds.
    engine->DestroyAllNow();
    // Stands in for a restart: the manager's static state goes, while the data folder stays.
    // Settings must be created again because DestroyAllNow removed it, and the endpoint must be
    // set again before the next Init.
    ManagerRemoteConfig::ResetState();
    GameObject::Create(Settings::kObjectName)->AddComponent<Settings>()->gameName = "pairflow";
    service.SetConfig(500, "");
    ManagerRemoteConfig::SetServiceEndpoint(service.BaseUrl(), service.CaFile());
    log.Clear();
    ManagerRemoteConfig::Init();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Remote config: fetch failed (HTTP 500"); }));
    // One more frame after the failure, so that a wrongly triggered activation would have had time
    // to show.
    Step();
    EXPECT_FALSE(log.Contains("Remote config, fetch success"));
    EXPECT_TRUE(ManagerRemoteConfig::ShouldDisplayPopUp());
}

// The game's own service, as the launch starts it: the flag it serves is activated and the events it
// takes are acknowledged and leave the queue.
TEST_F(ManagerRemoteConfigTest, ThePartnerServiceServesTheFlagAndAcknowledgesTheEvents) {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    std::string error;
    ASSERT_TRUE(EmbeddedPartnerService::Start(&error)) << error;
    const PartnerEndpoint service = EmbeddedPartnerService::Endpoint();
    // The service takes batches only from a device it can name, as the ping names it.
    const std::string device =
        RsaEncryption::EncryptWithPublicPem("remote-config-device", EmbeddedPartnerService::PublicKeyPem());
    // The encrypted device name is passed along with the endpoint; without it the flag could still
    // be served, but the event batches further down would not be taken.
    ManagerRemoteConfig::SetServiceEndpoint(service.baseUrl, service.caFile, device);
    ManagerRemoteConfig::Init();
    EXPECT_TRUE(StepUntil([&] { return log.Contains("Remote config, fetch success"); }));
    EXPECT_TRUE(ManagerRemoteConfig::ShouldDisplayPopUp());

    ManagerRemoteConfig::SetAnalyticsCollectionEnabled(true);
    ManagerRemoteConfig::RegisterPopup20();
    ManagerRemoteConfig::RegisterPopup20Clicked();
    // The cast is to a reference, so a different SDK type throws std::bad_cast and fails the test
    // at this point.
    auto& sdk = dynamic_cast<ServiceRemoteConfig&>(ManagerRemoteConfig::Sdk());
    // Read before any frame is stepped, so both events are still queued; the queue empties over
    // the following frames.
    EXPECT_EQ(sdk.Events().Size(), 2u);
    EXPECT_TRUE(StepUntil([&] { return sdk.Events().Size() == 0; }));
    EXPECT_FALSE(log.Contains("was not delivered"));
    // The server files events under the gameName the fixture gave Settings, and counts one show
    // and one click.
    EXPECT_EQ(EmbeddedPartnerService::Server()->Store().EventCount("pairflow"), 2);
    EmbeddedPartnerService::Stop();
}

TEST_F(ManagerRemoteConfigTest, WithoutAnEndpointTheFetchFailsCleanlyAndTheFlagReadsFalse) {
    ManagerRemoteConfig::Init();
    Step(4);
    EXPECT_TRUE(log.Contains("Remote config: fetch failed (no service endpoint set); the values in force stay"));
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp());
}

TEST_F(ManagerRemoteConfigTest, TheSdkStartsBeforeTheFirstFrameAndFetchesWithACacheLifetimeOfZero) {
    auto owned = std::make_unique<FakeRemoteConfig>();
    // SetSdk takes ownership, so a plain pointer is kept to inspect and steer the fake afterwards.
    FakeRemoteConfig* sdk = owned.get();
    ManagerRemoteConfig::SetSdk(std::move(owned));
    ManagerRemoteConfig::Init();
    ManagerRemoteConfig::Init();  // a boot run again keeps one manager
    Step(3);
    EXPECT_EQ(GetEngine().FindObjectsOfType<ManagerRemoteConfig>().size(), 1u);
    // The whole list is compared, so the order matters and a second Init that started anything
    // again would add entries and fail.
    ASSERT_EQ(sdk->calls, (std::vector<std::string>{"CheckAndFixDependencies", "SetDefaults", "Fetch"}));
    EXPECT_EQ(sdk->fetchCacheLifetimes.front().count(), 0);
    ASSERT_EQ(sdk->defaults.count("displayPopup"), 1u);
    EXPECT_TRUE(sdk->defaults["displayPopup"].is_null()) << "registered without a value";

    // The answer takes two frames to count: the first step sees the fetch complete, the second
    // sees the value activated.
    sdk->AnswerFetch({{"displayPopup", true}});
    Step();
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp()) << "fetched, not yet activated";
    Step();
    EXPECT_TRUE(ManagerRemoteConfig::ShouldDisplayPopUp());

    // A fetch that fails leaves the active value and activates nothing.
    ManagerRemoteConfig::CallFetchRemote();
    // Clears the entries recorded so far, including the new fetch, so whatever appears afterwards
    // was caused by the failure.
    sdk->calls.clear();
    sdk->FailFetch();
    Step(2);
    EXPECT_TRUE(sdk->calls.empty());
    EXPECT_TRUE(ManagerRemoteConfig::ShouldDisplayPopUp());
}

TEST_F(ManagerRemoteConfigTest, UnavailableDependenciesLeaveTheFlagFalseButAnalyticsStillReachTheSdk) {
    auto owned = std::make_unique<FakeRemoteConfig>();
    FakeRemoteConfig* sdk = owned.get();
    sdk->dependencies = DependencyStatus::UnavailableOther;
    ManagerRemoteConfig::SetSdk(std::move(owned));
    ManagerRemoteConfig::Init();
    Step(3);
    EXPECT_TRUE(log.Contains("Could not resolve all remote config dependencies: UnavailableOther"));
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"CheckAndFixDependencies"});
    // The value is put straight into the fake's active set, which shows that the flag is held back
    // by the failed start and not by a lack of data.
    sdk->active["displayPopup"] = true;
    EXPECT_FALSE(ManagerRemoteConfig::ShouldDisplayPopUp());
    ManagerRemoteConfig::CallFetchRemote();
    EXPECT_TRUE(log.Contains("Remote config: the SDK must be initialised before fetching"));

    ManagerRemoteConfig::SetAnalyticsCollectionEnabled(true);
    ManagerRemoteConfig::RegisterPopup20();
    ManagerRemoteConfig::RegisterPopup20();  // the invitation already on screen still counts
    ManagerRemoteConfig::RegisterPopup20Clicked();
    EXPECT_EQ(sdk->loggedEvents, (std::vector<std::string>{"popup_20_show", "popup_20_show", "popup_20_clicked"}));
}

TEST_F(ManagerRemoteConfigTest, CallingFetchWithoutAManagerCreatesOne) {
    ManagerRemoteConfig::SetSdk(std::make_unique<FakeRemoteConfig>());
    // Called with no Init before it, so the manager object has to come from this call.
    ManagerRemoteConfig::CallFetchRemote();
    EXPECT_TRUE(log.Contains("RemoteConfigManager, instance not created, creating one"));
    ASSERT_NE(ManagerRemoteConfig::instance.Get(), nullptr);
    EXPECT_EQ(ManagerRemoteConfig::instance.Get()->gameObject()->name, "ManagerRemoteConfig");
}

}  // namespace
}  // namespace pf
