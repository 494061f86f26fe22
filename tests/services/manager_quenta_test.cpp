#include "services/manager_quenta.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "content/game_statics.h"
#include "content/popups/partner_popups.h"
#include "data/manager_save.h"
#include "engine/clock.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "partner/partner_keys.h"
#include "partner/partner_server.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/device/advertising_id.h"
#include "platform/device/app_launcher.h"
#include "platform/url_opener.h"
#include "services/embedded_partner_service.h"
#include "services/manager_ads.h"
#include "services/partner_endpoint.h"
#include "settings/settings.h"
#include "testing/serve_in_background.h"

namespace pf {
namespace {

namespace fs = std::filesystem;
using Clk = std::chrono::system_clock;

struct RecordingRemote : QuentaRemoteLink {
    bool flag = false;
    int shows = 0, clicks = 0;
    // The invitation needs both the remote flag and a stored partner id, so a test can block it
    // from either side.
    bool ShouldDisplayPopUp() override { return flag && ManagerQuenta::IsQuenta(); }
    void RegisterPopup20() override { ++shows; }
    void RegisterPopup20Clicked() override { ++clicks; }
};

// One data folder for the whole file: the embedded service makes its keys once and keeps running.
fs::path& SuiteDir() {
    static fs::path dir;
    return dir;
}

class ManagerQuentaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::random_device rd;
        SuiteDir() = fs::temp_directory_path() / ("pf-quenta-" + std::to_string(rd()) + std::to_string(rd()));
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    static void TearDownTestSuite() {
        EmbeddedPartnerService::Stop();
        std::error_code ec;
        fs::remove_all(SuiteDir(), ec);
    }
    void SetUp() override {
        Log::SetStderr(false);
        DataDir::Set(SuiteDir());
        AdvertisingId::ForgetCached();
        PlayerPrefs::Unload();
        ResetGameStatics();
        auto remoteLink = std::make_unique<RecordingRemote>();
        remote = remoteLink.get();
        ManagerQuenta::SetRemoteLink(std::move(remoteLink));
        Clock::Set(Clk::time_point(std::chrono::seconds(kNow)));
        engine = std::make_unique<Engine>();
        settings = GameObject::Create("SETTINGS")->AddComponent<Settings>();
        settings->gameName = "pairflow";
        settings->partnerApiHost = "embedded";
        settings->partnerAppId = "com.example.rewards";
        settings->urlPartnerStore = "https://store.example/rewards";
        manager = BuildManagerQuenta();
    }
    void TearDown() override {
        engine.reset();
        ResetGameStatics();
        AppLauncher::Set(nullptr);
        UrlOpener::Set(nullptr);
        Clock::Reset();
        Time::SetTimeScale(1);
        DataDir::Set({});
        Log::SetStderr(true);
    }

    // Runs frames while the network works in the background, until `done` or 10 s have passed.
    // Returns the frames run; `longest` gets the wall time of the slowest frame.
    template <typename F>
    int StepUntil(F done, double* longest = nullptr) {
        int frames = 0;
        // The limit is wall time because the reply arrives in real time, not in game time. Running
        // out of time is not a failure here; the caller's next expectation has to notice it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            const auto start = std::chrono::steady_clock::now();
            engine->Step(1.0 / 60);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A request that blocked the game thread would show as one very long frame, even if
            // the total time looked normal.
            if (longest) *longest = std::max(*longest, took);
            ++frames;
            // The pause leaves the network threads time to work. It also caps the run at about
            // 5000 frames in 10 s, or some 83 s of game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    void WaitForReply() {
        // Clear _requestResult before the call under test when an earlier result may still be
        // there, since an old one ends this wait at once.
        StepUntil([] { return !ManagerQuenta::_requestResult.empty(); });
    }
    // Runs frames of 0.1 s, 600 to the minute. Adding 0.5 rounds to the nearest frame, so 59.0 /
    // 60 gives 590 frames and not 589 after a floating-point error.
    void Minutes(double minutes) { engine->StepFrames(static_cast<int>(minutes * 60 * 10 + 0.5), 0.1); }
    // Needs a running service, so call it only after SetupAdvId().
    partner::PartnerServer& Service() { return *EmbeddedPartnerService::Server(); }

    static constexpr int kNow = 1800000000;
    std::unique_ptr<Engine> engine;
    Settings* settings = nullptr;
    ManagerQuenta* manager = nullptr;
    RecordingRemote* remote = nullptr;
};

// ---- against our own service, embedded over HTTPS ----

TEST_F(ManagerQuentaTest, BootCallStoresThePartnerIdWithoutAToastAndKeepsTheIdOutOfTheLog) {
    LogCapture log;
    ManagerQuenta::SetupAdvId();
    ASSERT_TRUE(EmbeddedPartnerService::Running());
    EXPECT_EQ(PartnerEndpoint::Current().baseUrl, Service().BaseUrl());
    EXPECT_EQ(PartnerEndpoint::Current().caFile, Service().CaFile().string());
    // Right after the call the result must still be empty, which shows that SetupAdvId() returns
    // before the reply is in.
    EXPECT_EQ(ManagerQuenta::_requestResult, "") << "no frame waits for the reply";
    WaitForReply();

    EXPECT_EQ(ManagerQuenta::_requestResult, "Request Ok");
    // The store is searched by the plain advertising id, although the game sends it encoded.
    // Finding a partner id there proves that the service decoded the header correctly.
    const std::string partnerId = Service().Store().PartnerIdOf(AdvertisingId::Get());
    ASSERT_FALSE(partnerId.empty()) << "the service opened the header into this install's advertising id";
    EXPECT_EQ(ManagerSave::QuentaID(), "\"" + partnerId + "\"") << "kept as the reply's field, quotes and all";
    EXPECT_TRUE(ManagerQuenta::IsQuenta());
    EXPECT_TRUE(ManagerQuenta::HasRecievedID());
    EXPECT_EQ(manager->LiveBalanceToast(), nullptr);
    EXPECT_TRUE(log.Contains("NEW ID SAVED: \"" + partnerId + "\""));

    // Init() clears only the flag that says an id came in during this run; the saved id has to
    // survive it.
    ManagerQuenta::Init();
    EXPECT_FALSE(ManagerQuenta::HasRecievedID()) << "the boot's wait starts again from false";
    EXPECT_EQ(ManagerSave::QuentaID(), "\"" + partnerId + "\"");

    ManagerQuenta::SetupAdvId();  // the next launch
    EXPECT_TRUE(log.Contains("EXISTING ID: \"" + partnerId + "\""));
    WaitForReply();
    // Neither the advertising id nor its encoded form may be logged. Searching for the first 40
    // characters of the encoded form also catches a line that shortens it.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(ManagerQuenta::advId), std::string::npos) << line;
        EXPECT_EQ(line.find(ManagerQuenta::encodedId.substr(0, 40)), std::string::npos) << line;
    }
}

TEST_F(ManagerQuentaTest, AnalyticsNamesTheDeviceAsThePingDoesAndQuitIsPromptWithARequestLeftOpen) {
    ManagerQuenta::SetupAdvId();
    WaitForReply();
    ASSERT_FALSE(ManagerQuenta::encodedId.empty());
    EXPECT_EQ(PartnerEndpoint::Current().device, ManagerQuenta::encodedId);

    // The finished ping's connection is kept alive by the game's web client, and a second ping is
    // still on its way when the player quits: neither may hold the quit.
    ManagerQuenta::SetupAdvId();
    engine->Step(1.0 / 60);
    const auto t0 = std::chrono::steady_clock::now();
    manager->OnApplicationQuit();
    // Far below the request's own timeout, which a quit that waited for it would take, with room for a
    // loaded machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 4.0);
    EXPECT_FALSE(EmbeddedPartnerService::Running());
}

TEST_F(ManagerQuentaTest, ReportedAdsShowTheToastAfterTheReplyAndCountOncePerAdView) {
    ManagerQuenta::SetupAdvId();
    WaitForReply();
    const std::string id = AdvertisingId::Get();
    // The store is shared by the whole suite, so views are counted from this baseline.
    const auto views = Service().Store().AdViews("pairflow", id);

    // The ad manager reports through this service; consent applied twice still reports once per ad.
    auto net = std::make_unique<FakeAdNetwork>();
    FakeAdNetwork* ads = net.get();
    ManagerAds::SetNetwork(std::move(net));
    ManagerAds::SetPartner(ManagerQuenta::MakeAdPartnerLink());
    // Consent is applied twice on purpose: a second subscription to the ad events would add two
    // views for one ad.
    ManagerAds::Init(false);
    ManagerAds::Init(true);
    ads->FinishInitialize();
    ads->CompleteLoad(AdFormat::Interstitial, settings->adINTER_ID);
    // Without this, WaitForReply() would return on the result of the boot call and not wait for
    // the ad report.
    ManagerQuenta::_requestResult.clear();
    ManagerAds::ShowInterstitial();
    ads->CloseAd(false);  // the paused game hears of the ad once it runs again
    EXPECT_EQ(manager->LiveBalanceToast(), nullptr) << "the toast waits for the reply";
    WaitForReply();
    EXPECT_EQ(ManagerQuenta::_requestResult, "Request Ok");
    GameObject* toast = manager->LiveBalanceToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->ActiveInHierarchy());
    // These frames give a wrongly doubled report time to reach the service before the count is
    // checked.
    engine->StepFrames(30);
    EXPECT_EQ(Service().Store().AdViews("pairflow", id), views + 1);

    // A second report while the toast is up replays it; 3 s after it first showed it is gone.
    ManagerQuenta::_requestResult.clear();
    ManagerQuenta::CallApi();
    WaitForReply();
    // The same object comes back, so a second report reuses the live toast and does not stack
    // another on top.
    EXPECT_EQ(manager->LiveBalanceToast(), toast);
    // With the 30 frames run earlier, these 180 take the toast past three seconds since its first
    // showing.
    engine->StepFrames(3 * 60);
    EXPECT_EQ(manager->LiveBalanceToast(), nullptr);
    EXPECT_EQ(Service().Store().AdViews("pairflow", id), views + 2);

    // And the next report brings a fresh one.
    ManagerQuenta::_requestResult.clear();
    ManagerQuenta::CallApi();
    WaitForReply();
    EXPECT_NE(manager->LiveBalanceToast(), nullptr);
}

// A stand-in host that answers what a case asks, with a certificate from the embedded service's
// authority (or, for one case, from an unrelated one).
class ScriptedHost {
public:
    ScriptedHost(const partner::KeyFiles& keys) : server(keys.serverCert().c_str(), keys.serverKey().c_str()) {
        server.set_keep_alive_max_count(1);
        server.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.status = status;
            res.set_content(body, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = testing::ServeInBackground(server);
    }
    ~ScriptedHost() {
        server.stop();
        thread.join();
    }
    void Answer(int s, std::string b) {
        std::lock_guard lock(mutex);
        status = s;
        body = std::move(b);
    }
    int port = 0;

private:
    httplib::SSLServer server;
    std::thread thread;
    std::mutex mutex;
    int status = 200;
    std::string body;
};

// A port that takes connections into its backlog and never answers: the TLS handshake waits forever.
struct SilentPort {
    int fd = -1, port = 0;
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one; getsockname()
        // reads back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd); }
};

int ClosedPort() {
    // The port number is copied out before p is destroyed, so the caller gets a port where nothing
    // listens any more and a connection is refused.
    SilentPort p;
    return p.port;  // closed again when p goes
}

TEST_F(ManagerQuentaTest, EveryFailedOrUnusableReplyLeavesTheStoredIdAsItWas) {
    ManagerQuenta::SetupAdvId();  // starts the embedded service for its keys and authority
    WaitForReply();
    const partner::KeyFiles keys{SuiteDir() / EmbeddedPartnerService::kFolder};
    const partner::KeyFiles otherKeys{SuiteDir() / "other-authority"};
    std::string error;
    ASSERT_TRUE(partner::EnsureKeyFiles(otherKeys, &error)) << error;
    ScriptedHost host(keys), stranger(otherKeys);
    SilentPort silent;
    const int closed = ClosedPort();

    enum class Host { Scripted, Stranger, Silent, Closed, Embedded };
    struct Case {
        const char* what;
        Host target;
        int status;
        std::string body;
        bool optOut;
        const char* result;  // _requestResult
        const char* logged;  // part of an error line
    };
    const Case cases[] = {
        {"connection refused", Host::Closed, 200, "", false, "Request Error", "request failed"},
        {"server that never answers", Host::Silent, 200, "", false, "Request Error", "request failed"},
        {"HTTP 500", Host::Scripted, 500, R"({"partnerId":"QP-NEW"})", false, "Request Error", "HTTP 500"},
        {"HTTP 302 with nowhere to go", Host::Scripted, 302, R"({"partnerId":"QP-NEW"})", false, "Request Error",
         "HTTP 302"},
        {"HTTP 304", Host::Scripted, 304, "", false, "Request Error", "HTTP 304"},
        {"body without ':'", Host::Scripted, 200, "no id here", false, "Request Ok", "no ':'"},
        {"9 MB body", Host::Scripted, 200, std::string(9 << 20, 'x'), false, "Request Error", "reply larger than"},
        {"certificate of another authority", Host::Stranger, 200, R"({"partnerId":"QP-NEW"})", false, "Request Error",
         "request failed"},
        {"partner id over 256 characters", Host::Scripted, 200, "{\"id\":\"" + std::string(300, 'A') + "\"}", false,
         "Request Ok", "302 characters"},
        {"partner id holding the store's separator", Host::Scripted, 200, R"({"id":"QP||x"})", false, "Request Ok",
         "\"||\""},
        {"no advertising id (opted out): empty header refused", Host::Embedded, 200, "", true, "Request Error",
         "HTTP 401"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerSave::SetQuentaID("\"QP-KEPT\"");
        ManagerQuenta::hasRecievedID = false;
        ManagerQuenta::_requestResult.clear();
        ManagerQuenta::requestTimeoutSeconds = 1;
        host.Answer(c.status, c.body);
        stranger.Answer(c.status, c.body);
        int port = c.target == Host::Scripted ? host.port
                   : c.target == Host::Stranger ? stranger.port
                   : c.target == Host::Silent   ? silent.port
                                                : closed;
        if (c.target == Host::Embedded) {
            settings->partnerApiHost = "embedded";
        } else {
            settings->partnerApiHost = "https://127.0.0.1:" + std::to_string(port) + "/";
            settings->partnerCaFile = keys.ca().string();
            settings->partnerPublicKey = EmbeddedPartnerService::PublicKeyPem();
        }
        AdvertisingId::SetOptOut(c.optOut);
        LogCapture log;
        ManagerQuenta::SetupAdvId();
        double longest = 0;
        const int frames = StepUntil([] { return !ManagerQuenta::_requestResult.empty(); }, &longest);
        EXPECT_EQ(ManagerQuenta::_requestResult, c.result);
        EXPECT_EQ(ManagerSave::QuentaID(), "\"QP-KEPT\"");
        EXPECT_FALSE(ManagerQuenta::HasRecievedID());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_LT(longest, 0.5) << "a frame waited for the network";
        if (c.target == Host::Silent) {
            EXPECT_GT(frames, 100) << "the game ran on while the request waited";
        }
    }
    AdvertisingId::SetOptOut(false);
}

TEST_F(ManagerQuentaTest, TheReplyFieldIsStoredAsItStands) {
    // The embedded service has to run once before its key files can be used for the scripted host.
    ManagerQuenta::SetupAdvId();
    WaitForReply();
    const partner::KeyFiles keys{SuiteDir() / EmbeddedPartnerService::kFolder};
    ScriptedHost host(keys);
    settings->partnerApiHost = "https://127.0.0.1:" + std::to_string(host.port);
    settings->partnerCaFile = keys.ca().string();
    settings->partnerPublicKey = EmbeddedPartnerService::PublicKeyPem();
    struct Case {
        std::string body, stored;
    };
    // The stored text is what stands between the first colon and the next one, without the closing
    // brace. For {"a":"x","b":"y"} that is "x","b", quotes and comma included. A number has no
    // quotes and is stored bare.
    const Case cases[] = {
        {R"({"partnerId":"QP-ABC"})", "\"QP-ABC\""},
        {R"({"partnerId":12345})", "12345"},
        {R"({"a":"x","b":"y"})", "\"x\",\"b\""},
    };
    for (const Case& c : cases) {
        host.Answer(200, c.body);
        // The result of the previous case has to go, or the wait would end before this case's
        // reply is stored.
        ManagerQuenta::_requestResult.clear();
        ManagerQuenta::SetupAdvId();
        WaitForReply();
        EXPECT_EQ(ManagerSave::QuentaID(), c.stored) << c.body;
    }
}

// ---- play minutes, the 12-hour window and the waterfall ----

struct WindowCase {
    const char* what;
    int timer;        // play minutes counted before
    int startAgo;     // window start, seconds before now (negative: in the future)
    // The ad restriction as it stands before the minute passes.
    bool limitBefore;
    int timerAfter;
    // True when the window start must move to kNow, false when it must stay as set.
    bool newWindow;
    bool limitAfter;
};

TEST_F(ManagerQuentaTest, EachMinuteOfPlayCountsAndTheWindowRestartsOnlyAfterTwelveHours) {
    // Minutes count up to 21 and then stop until the window is over. Twelve hours are 43200 s and
    // the limit is strict: a start 43200 s ago still waits, one 43201 s ago resets the count to 0.
    // A start in the future is treated as a window that has ended, so a changed clock cannot hold
    // the player in it.
    const WindowCase cases[] = {
        {"19 -> 20 switches to the restricted ads", 19, 100, false, 20, false, true},
        {"20 -> 21", 20, 100, true, 21, false, true},
        {"21 waits", 21, 3600, true, 21, false, true},
        {"21 and the window ended 1 s ago", 21, 43201, true, 0, true, true},
        {"21 at exactly 12 hours still waits", 21, 43200, true, 21, false, true},
        {"21 and a window start in the future", 21, -3600, true, 0, true, true},
        {"5 -> 6", 5, 100, false, 6, false, false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerSave::SetQuenta20Timer(c.timer);
        ManagerSave::SetQuenta20Reset(kNow - c.startAgo);
        // The flag is set directly, because calling Init() would run the boot check and could
        // change the window this case has just prepared.
        ManagerQuenta::isInit = true;
        // The part of a minute left from the previous case is dropped, so the 59 s below are
        // counted from zero.
        ManagerQuenta::currentTimer = 0;
        ManagerAds::isLimit = c.limitBefore;
        Minutes(59.0 / 60);
        EXPECT_EQ(ManagerSave::Quenta20Timer(), c.timer) << "59 s are not a minute";
        // This adds 11 frames to the 590 before, 60.1 s in total. The extra frame keeps rounding
        // in the summed time from leaving the minute just short.
        Minutes(1.0 / 60 + 0.001);
        EXPECT_EQ(ManagerSave::Quenta20Timer(), c.timerAfter);
        EXPECT_EQ(ManagerSave::Quenta20Reset(), c.newWindow ? kNow : kNow - c.startAgo);
        // A window that restarts in play sets the minutes to 0 but leaves the restriction on.
        EXPECT_EQ(ManagerAds::isLimit, c.limitAfter) << "only the boot check lifts the restriction";
    }

    // Before Init, or while the game is frozen, nothing counts.
    ManagerSave::SetQuenta20Timer(3);
    // Two minutes would be enough to raise the count, so an unchanged 3 shows that the gate holds.
    ManagerQuenta::isInit = false;
    Minutes(2);
    EXPECT_EQ(ManagerSave::Quenta20Timer(), 3);
    ManagerQuenta::isInit = true;
    // At time scale 0 the frames still run but no game time passes. TearDown() sets the scale back
    // to 1.
    Time::SetTimeScale(0);
    Minutes(2);
    EXPECT_EQ(ManagerSave::Quenta20Timer(), 3);
}

TEST_F(ManagerQuentaTest, BootCheckOpensANewWindowAfterTwelveHoursAndPicksTheWaterfall) {
    struct Case {
        const char* what;
        int timer, startAgo, timerAfter;
        bool newWindow, limit;
    };
    // The first launch has a window start of 0, written as kNow seconds ago, and so counts as long
    // over. The restriction follows the minutes left after the window check: 19 is free, 20 is
    // restricted, and 21 from an old window becomes 0 and free.
    const Case cases[] = {
        {"first launch", 0, kNow, 0, true, false},
        {"exactly 12 hours: same window", 21, 43200, 21, false, true},
        {"12 hours and a second: new window", 21, 43201, 0, true, false},
        {"clock set back before the window start", 20, -60, 0, true, false},
        {"19 minutes: unrestricted", 19, 600, 19, false, false},
        {"20 minutes: restricted", 20, 600, 20, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerSave::SetQuenta20Timer(c.timer);
        ManagerSave::SetQuenta20Reset(kNow - c.startAgo);
        // The flag starts at the opposite of the expected value, so Init() has to write it in both
        // directions.
        ManagerAds::isLimit = !c.limit;
        ManagerQuenta::Init();
        EXPECT_EQ(ManagerSave::Quenta20Timer(), c.timerAfter);
        EXPECT_EQ(ManagerSave::Quenta20Reset(), c.newWindow ? kNow : kNow - c.startAgo);
        EXPECT_EQ(ManagerAds::isLimit, c.limit);
        EXPECT_TRUE(ManagerQuenta::isInit);
    }
    // A damaged start far in the past is a window long over, not an overflow.
    ManagerSave::SetQuenta20Timer(21);
    // Subtracting this start from kNow gives 3947483648, more than a 32-bit int can hold, so the
    // age must be worked out in a wider type.
    ManagerSave::SetQuenta20Reset(std::numeric_limits<int>::min());
    ManagerQuenta::Init();
    EXPECT_EQ(ManagerSave::Quenta20Timer(), 0);
    EXPECT_EQ(ManagerSave::Quenta20Reset(), kNow);
}

TEST_F(ManagerQuentaTest, TheInvitationAtMinuteTwentyIsForPartnerPlayersWhenTheRemoteFlagAllows) {
    struct Case {
        const char* what;
        const char* partnerId;
        bool flag, shown;
    };
    // "-1" is the stored value that stands for having no partner id.
    const Case cases[] = {
        {"partner player, flag on", "\"QP-1\"", true, true},
        {"partner player, flag off", "\"QP-1\"", false, false},
        {"no partner id, flag on", "-1", true, false},
    };
    GameObject* popup = manager->popUp20Minutes.Get();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup and the count are put back by hand because the cases share one manager.
        popup->SetActive(false);
        remote->shows = 0;
        remote->flag = c.flag;
        ManagerSave::SetQuentaID(c.partnerId);
        // One minute short of the invitation, so the single minute played below reaches 20.
        ManagerSave::SetQuenta20Timer(19);
        ManagerSave::SetQuenta20Reset(kNow);
        ManagerQuenta::isInit = true;
        ManagerQuenta::currentTimer = 0;
        Minutes(1.01);
        // The restricted ads start at minute 20 for everyone, whether or not the invitation is
        // shown.
        EXPECT_TRUE(ManagerAds::isLimit);
        EXPECT_EQ(popup->ActiveInHierarchy(), c.shown);
        EXPECT_EQ(remote->shows, c.shown ? 1 : 0);
    }
    // Shown again while up: the event is logged again, the popup stays as it is.
    manager->Call20MinutesPopUp();
    // The last case left "-1" stored and the count at 0, so this direct call is turned down by the
    // same check as the timed one.
    EXPECT_EQ(remote->shows, 0) << "no partner id";
    ManagerSave::SetQuentaID("\"QP-1\"");
    remote->flag = true;
    manager->Call20MinutesPopUp();
    manager->Call20MinutesPopUp();
    EXPECT_EQ(remote->shows, 2);
    EXPECT_TRUE(popup->ActiveInHierarchy());
}

TEST_F(ManagerQuentaTest, TheInvitationButtonOpensThePartnerAppOrElseItsPage) {
    auto launcher = std::make_unique<RecordingAppLauncher>();
    // Both recorders belong to the static setters after the move. They are kept as raw pointers to
    // read what was asked and opened, and TearDown() removes them.
    RecordingAppLauncher* apps = launcher.get();
    AppLauncher::Set(std::move(launcher));
    auto opener = std::make_unique<RecordingUrlOpener>();
    RecordingUrlOpener* urls = opener.get();
    UrlOpener::Set(std::move(opener));

    // The invitation's button, tapped as a finger would.
    ManagerSave::SetQuentaID("\"QP-1\"");
    remote->flag = true;
    manager->Call20MinutesPopUp();
    // The popup gets one frame on screen before the tap, and the tap is handled in the frame after
    // it is injected.
    engine->Step(1.0 / 60);
    GameObject* open = manager->popUp20Minutes->FindChild("Panel/OpenButton");
    ASSERT_NE(open, nullptr);
    Input::InjectTap(open);
    engine->Step(1.0 / 60);
    // The app is tried first, and its store page opens only because the launcher has nothing
    // installed.
    EXPECT_EQ(apps->asked, std::vector<std::string>{"com.example.rewards"});
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://store.example/rewards"}) << "not installed";
    apps->installed = {"com.example.rewards"};
    manager->ClickDownload();
    EXPECT_EQ(urls->opened.size(), 1u) << "installed: the app starts, no page";
    // The tap and the direct call each log a click, whichever way the player was sent.
    EXPECT_EQ(remote->clicks, 2);
}

TEST(ManagerQuentaHelpers, HexToBase64ReadsPairsAndIgnoresColons) {
    // The pairs 66, 6f and 6f are the bytes of "foo", which is Zm9v in Base64. Upper and lower
    // case digits read the same, and in "666F6F6" the seventh digit has no partner and is dropped.
    EXPECT_EQ(ManagerQuenta::HexToBase64("66:6f:6f"), "Zm9v");
    EXPECT_EQ(ManagerQuenta::HexToBase64("666F6F6"), "Zm9v") << "a trailing odd digit is ignored";
    EXPECT_EQ(ManagerQuenta::HexToBase64(""), "");
}

}  // namespace
}  // namespace pf
