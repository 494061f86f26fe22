/*
 * Runs the remote config client against a test HTTPS service and checks fetching, activation,
 * stored values and the delivery of analytics events. The client does its work in Update: the
 * tests start a fetch, an activation or an event, then keep calling Update until the callback, the
 * log or the service shows the result. Fetched values count only after activation, and both
 * activated values and waiting events live in a data folder. Making a second client on the same
 * folder therefore plays a restart. The last two tests use the event queue alone, with files
 * written by hand to reach its limits.
 */
#include "platform/remote_config/service_remote_config.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "engine/web/web_request.h"
#include "testing/config_service.h"
#include "../data/data_test_dir.h"

namespace pf {
namespace {

using testing::ConfigService;
using testing::PollUntil;

class ServiceRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // Without certificates the service cannot be reached over https, so the test is skipped
        // rather than failed. TearDown still runs after a skip and turns stderr logging back on.
        if (!service.ok) GTEST_SKIP() << "openssl could not make test certificates";
    }
    void TearDown() override { Log::SetStderr(true); }

    ServiceEndpoint Endpoint() const { return {service.BaseUrl(), service.CaFile(), service.slug, "encrypted-device"}; }
    // Clients made within one test share the fixture's folder, so a later one starts with what an
    // earlier one stored. The default for displayPopup is null, which reads as false; a true can
    // therefore only come from fetched or stored values.
    std::unique_ptr<ServiceRemoteConfig> Make(std::optional<ServiceEndpoint> endpoint = std::nullopt) {
        auto c = std::make_unique<ServiceRemoteConfig>(endpoint.value_or(Endpoint()), dir.path);
        c->SetDefaultsAsync({{"displayPopup", nullptr}}, {});
        return c;
    }
    // Fetches and, when the fetch succeeded, activates, as the game's manager does.
    TaskStatus FetchAndActivate(ServiceRemoteConfig& c) {
        std::optional<TaskStatus> status;
        c.FetchAsync(std::chrono::seconds(0), [&](TaskStatus s) { status = s; });
        // The callback arrives from inside Update, so the poll has to keep stepping the client
        // while it waits.
        EXPECT_TRUE(PollUntil([&] { return status.has_value(); }, [&] { c.Update(1.0 / 60); }));
        // A failed fetch skips activation, so callers can use this helper for failures too and
        // then test activation on their own.
        if (status == TaskStatus::RanToCompletion && c.Info().lastFetchStatus == LastFetchStatus::Success) {
            bool activated = false;
            c.ActivateAsync([&](bool) { activated = true; });
            c.Update(1.0 / 60);
            EXPECT_TRUE(activated);
        }
        // If the poll gave up before an answer came, Canceled is returned, which none of the
        // callers expects, so their checks on the status fail.
        return status.value_or(TaskStatus::Canceled);
    }
    // Steps the client until the service has taken `batches` batches (or 10 s pass).
    void SendUntil(ServiceRemoteConfig& c, double dt, const std::function<bool()>& done) {
        // dt is the time the client is told has passed, not time on the clock. Large steps let a
        // test get through long retry delays quickly.
        EXPECT_TRUE(PollUntil(done, [&] { c.Update(dt); }));
    }

    ConfigService service;
    testdata::TempDir dir;
    LogCapture log;
};

TEST_F(ServiceRemoteConfigTest, TheFlagTurnsTrueOnlyOnceFetchedValuesAreActivatedAndStaysAfterARestart) {
    auto c = Make();
    EXPECT_FALSE(c->GetBoolean("displayPopup"));  // a default without a value

    std::optional<TaskStatus> status;
    c->FetchAsync(std::chrono::seconds(0), [&](TaskStatus s) { status = s; });
    ASSERT_TRUE(PollUntil([&] { return status.has_value(); }, [&] { c->Update(1.0 / 60); }));
    EXPECT_EQ(*status, TaskStatus::RanToCompletion);
    EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_FALSE(c->GetBoolean("displayPopup")) << "fetched values wait for activation";

    bool activated = false;
    c->ActivateAsync([&](bool a) { activated = a; });
    EXPECT_FALSE(c->GetBoolean("displayPopup")) << "activation answers later, like the SDK";
    c->Update(1.0 / 60);
    EXPECT_TRUE(activated);
    EXPECT_TRUE(c->GetBoolean("displayPopup"));

    // The next start has the activated values before any fetch.
    c.reset();
    auto next = Make();
    EXPECT_TRUE(next->GetBoolean("displayPopup"));
    // Stored values do not count as a fetch: the status stays Pending until this client has
    // fetched for itself.
    EXPECT_EQ(next->Info().lastFetchStatus, LastFetchStatus::Pending);

    // A cache lifetime of zero always asks the service again.
    int before = service.ConfigRequests();
    FetchAndActivate(*next);
    FetchAndActivate(*next);
    EXPECT_EQ(service.ConfigRequests(), before + 2);
}

TEST_F(ServiceRemoteConfigTest, AFailedFetchLeavesTheLastActivatedValuesInForce) {
    {
        // This client stores displayPopup as true and is then destroyed, which gives every case
        // below a known value to keep.
        auto c = Make();
        ASSERT_EQ(FetchAndActivate(*c), TaskStatus::RanToCompletion);
        ASSERT_TRUE(c->GetBoolean("displayPopup"));
    }
    struct Case {
        const char* name;
        int status;
        const char* body;
        // Takes the working endpoint and returns the one for the case, so that a case changes just
        // the field it is about.
        std::function<ServiceEndpoint(ServiceEndpoint)> endpoint;
        const char* logged;  // part of the warning
    };
    // Keeps the endpoint as it is, for the cases where the service's answer is what goes wrong.
    auto same = [](ServiceEndpoint e) { return e; };
    const Case cases[] = {
        {"server error", 500, "", same, "HTTP 500: broken"},
        {"unknown slug", 200, "", [](ServiceEndpoint e) { e.slug = "othergame"; return e; }, "HTTP 404: unknown game"},
        {"not an object", 200, "[true]", same, "not a JSON object"},
        {"garbage", 200, "displayPopup=false", same, "not a JSON object"},
        {"wrong authority", 200, R"({"displayPopup": false})",
         [this](ServiceEndpoint e) { e.caFile = service.OtherCaFile(); return e; }, "certificate"},
        {"nobody listening", 200, R"({"displayPopup": false})",
         [](ServiceEndpoint e) { e.baseUrl = "https://127.0.0.1:1"; return e; }, "onnect"},
        {"no endpoint", 200, R"({"displayPopup": false})", [](ServiceEndpoint) { return ServiceEndpoint{}; },
         "no service endpoint set"},
        {"plain http", 200, R"({"displayPopup": false})",
         [](ServiceEndpoint e) { e.baseUrl = "http://127.0.0.1:1"; return e; }, "not an https address"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Several cases offer displayPopup as false in a well-formed body. If such an answer were
        // wrongly accepted, the flag would flip and the checks below would catch it.
        service.SetConfig(k.status, k.body);
        // Clearing first ties the warning looked for below to this case and not to an earlier one.
        log.Clear();
        auto c = Make(k.endpoint(Endpoint()));  // a restart: the values come from the data folder
        EXPECT_EQ(FetchAndActivate(*c), TaskStatus::Faulted);
        EXPECT_EQ(c->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_TRUE(c->GetBoolean("displayPopup"));
        // Starts as true so that the check below passes only if the callback ran and reported that
        // there was nothing to activate.
        bool activated = true;
        c->ActivateAsync([&](bool a) { activated = a; });
        c->Update(1.0 / 60);
        EXPECT_FALSE(activated);
        EXPECT_TRUE(c->GetBoolean("displayPopup"));
        EXPECT_TRUE(log.Contains(k.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

TEST_F(ServiceRemoteConfigTest, ADamagedValuesFileIsSetAsideAndTheDefaultsHold) {
    // The JSON breaks off in the middle of a value. Making the client must cope with that, move
    // the file away from its normal name and fall back to the defaults, after which a fetch works
    // as usual.
    testdata::WriteText(dir.path / ServiceRemoteConfig::kValuesFile, "{\"values\": tru");
    auto c = Make();
    EXPECT_FALSE(c->GetBoolean("displayPopup"));
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / ServiceRemoteConfig::kValuesFile));
    ASSERT_EQ(FetchAndActivate(*c), TaskStatus::RanToCompletion);
    EXPECT_TRUE(c->GetBoolean("displayPopup"));
}

TEST_F(ServiceRemoteConfigTest, WhileCollectionIsOffNothingIsRecordedOrSent) {
    auto c = Make();
    c->LogEvent("popup_20_show");
    // 300 steps of 0.1 s are 30 s of client time, far more than the short wait that normally comes
    // before a batch.
    for (int i = 0; i < 300; ++i) c->Update(0.1);
    EXPECT_EQ(c->Events().Size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path / ServiceRemoteConfig::kEventsFile));
    EXPECT_EQ(service.Batches(), 0);

    // Switched off after events were kept: they wait, unsent, and nothing new is added.
    c->SetAnalyticsCollectionEnabled(true);
    service.SetAnalytics(ConfigService::Analytics::Fail500);
    c->LogEvent("popup_20_show");
    // Only the first event was logged while collection was on. It stays in the queue, while the
    // one logged after the switch is dropped, so the size must be 1.
    c->SetAnalyticsCollectionEnabled(false);
    c->LogEvent("popup_20_clicked");
    for (int i = 0; i < 300; ++i) c->Update(0.1);
    EXPECT_EQ(c->Events().Size(), 1u);
    EXPECT_FALSE(c->BatchInFlight());
}

TEST_F(ServiceRemoteConfigTest, EventsAreKeptInTheDataFolderAndSentInOneBatchThenDropped) {
    auto c = Make();
    c->SetAnalyticsCollectionEnabled(true);
    c->LogEvent("popup_20_show");
    c->LogEvent("popup_20_clicked");
    // The file is read before any Update, which shows that LogEvent itself writes the event to
    // disk. An event would otherwise be lost if the game ended before its next frame.
    auto kept = testdata::ReadText(dir.path / ServiceRemoteConfig::kEventsFile);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("popup_20_clicked"), std::string::npos);
    c->Update(0.5);
    EXPECT_FALSE(c->BatchInFlight()) << "events logged together wait a moment to go together";

    SendUntil(*c, 0.5, [&] { return c->Events().Size() == 0; });
    // The service gets the events in the order they were logged, and the client drops them only
    // once they are acknowledged.
    EXPECT_EQ(service.Received(), (std::vector<std::string>{"popup_20_show", "popup_20_clicked"}));
    EXPECT_EQ(service.Batches(), 1);
    // The file is still there after delivery, but no longer holds the events.
    EXPECT_EQ(testdata::ReadText(dir.path / ServiceRemoteConfig::kEventsFile)->find("popup_20"), std::string::npos);
}

TEST_F(ServiceRemoteConfigTest, UnacknowledgedEventsStayAcrossARestartAndGoOutWhenTheServiceTakesThem) {
    // A reply that acknowledges nothing and an HTTP error must end the same way: the event stays
    // queued and is tried again later.
    for (auto mode : {ConfigService::Analytics::AckNone, ConfigService::Analytics::Fail500}) {
        SCOPED_TRACE(mode == ConfigService::Analytics::AckNone ? "nothing acknowledged" : "HTTP 500");
        service.SetAnalytics(mode);
        int batchesBefore = service.Batches();
        {
            auto c = Make();
            c->SetAnalyticsCollectionEnabled(true);
            c->LogEvent("popup_20_show");
            // The service has answered once the queue is back to waiting with a retry delay.
            bool answered = PollUntil(
                [&] {
                    // The log line marks the point where the client has handled the reply. Asking
                    // the service instead could end the wait while the reply is still on its way.
                    c->Update(0.5);
                    return log.Contains("was not delivered");
                },
                {});
            EXPECT_TRUE(answered);
            EXPECT_EQ(c->Events().Size(), 1u);
            // 20 steps of 0.5 s make 10 s, less than the usual back-off of 30 s.
            for (int i = 0; i < 20; ++i) c->Update(0.5);  // within the retry delay: no new batch
            EXPECT_FALSE(c->BatchInFlight());
        }
        if (mode == ConfigService::Analytics::AckNone) {
            EXPECT_EQ(service.Batches(), batchesBefore + 1);
        }
        // Without this, the second mode would find the first mode's message and stop waiting
        // before its own batch was answered.
        log.Clear();
        service.SetAnalytics(ConfigService::Analytics::AckAll);
        auto next = Make();
        next->SetAnalyticsCollectionEnabled(true);
        // The event comes from the file the destroyed client left behind; this client has logged
        // nothing itself.
        ASSERT_EQ(next->Events().Size(), 1u);
        SendUntil(*next, 0.5, [&] { return next->Events().Size() == 0; });
        EXPECT_EQ(service.Received().back(), "popup_20_show");
    }
}

TEST_F(ServiceRemoteConfigTest, TheEventFileIsBoundedAndKeepsTheNewestEvents) {
    auto c = Make(ServiceEndpoint{});  // nowhere to send: everything waits
    c->SetAnalyticsCollectionEnabled(true);
    // Seven more than fit, so the seven oldest, event_0 to event_6, are pushed out and event_7
    // becomes the first.
    const std::size_t extra = 7;
    for (std::size_t i = 0; i < AnalyticsQueue::kMaxEvents + extra; ++i) c->LogEvent("event_" + std::to_string(i));
    c->Update(5);
    EXPECT_TRUE(log.Contains("no service endpoint set"));
    ASSERT_EQ(c->Events().Size(), AnalyticsQueue::kMaxEvents);
    EXPECT_EQ(c->Events().Events().front().name, "event_" + std::to_string(extra));
    // Numbers start at 1 and are not given out again when old events are dropped, so the newest
    // one carries the total ever logged, not the queue size.
    EXPECT_EQ(c->Events().Events().back().seq, static_cast<int64_t>(AnalyticsQueue::kMaxEvents + extra));

    // Once the service is known the backlog drains in batches.
    c->SetEndpoint(Endpoint());
    SendUntil(*c, 0.5, [&] { return c->Events().Size() == 0; });
    // The quotient is exact only while kMaxEvents is a multiple of kBatchSize. If either constant
    // changes so that a remainder is left, one more batch is needed and this expectation must
    // round up.
    EXPECT_EQ(service.Batches(), static_cast<int>(AnalyticsQueue::kMaxEvents / AnalyticsQueue::kBatchSize));
    EXPECT_EQ(service.Received().size(), AnalyticsQueue::kMaxEvents);
}

TEST_F(ServiceRemoteConfigTest, BatchesNameTheDeviceAndARateLimitedBatchWaitsTheSecondsTheServiceAsks) {
    service.SetAnalytics(ConfigService::Analytics::RateLimited);
    service.SetRetryAfter("90");
    auto c = Make();
    c->SetAnalyticsCollectionEnabled(true);
    c->LogEvent("popup_20_show");
    // Waiting for the request alone would not be enough: the batch must also have left the
    // in-flight state, which means the client has read the reply and its wait.
    SendUntil(*c, 0.5, [&] { return service.AnalyticsRequests() == 1 && !c->BatchInFlight(); });
    EXPECT_EQ(service.LastDevice(), "encrypted-device");
    EXPECT_TRUE(log.Contains("next try in 90 s")) << "not the usual 30 s back-off";
    // 88 s is past the usual 30 s but short of the 90 s asked, so a client that ignored the header
    // would already have sent a second request.
    for (int i = 0; i < 88; ++i) c->Update(1.0);
    EXPECT_EQ(service.AnalyticsRequests(), 1) << "nothing is sent before the time asked";
    // The service accepts again from here, and the same event goes out as the second request once
    // the rest of the wait has passed.
    service.SetAnalytics(ConfigService::Analytics::AckAll);
    SendUntil(*c, 1.0, [&] { return c->Events().Size() == 0; });
    EXPECT_EQ(service.AnalyticsRequests(), 2);

    // A value that is not seconds (a date, garbage) falls back to the usual back-off; a huge one is
    // bounded by the longest retry.
    for (const char* asked : {"Wed, 21 Oct 2037 07:28:00 GMT", "99999999999"}) {
        SCOPED_TRACE(asked);
        log.Clear();
        service.SetAnalytics(ConfigService::Analytics::RateLimited);
        service.SetRetryAfter(asked);
        c->LogEvent("popup_20_show");
        SendUntil(*c, 1.0, [&] { return log.Contains("asks to wait"); });
        // The date starts with W and gets the usual 30 s. The other value is a valid number, so it
        // is cut to the longest wait of 900 s.
        EXPECT_TRUE(log.Contains(std::string(asked)[0] == 'W' ? "next try in 30 s" : "next try in 900 s")) << asked;
        service.SetAnalytics(ConfigService::Analytics::AckAll);
        // Emptying the queue lets the next value start with a fresh event instead of one still
        // waiting out a delay. Steps of 10 s get through even 900 s in about 90 updates.
        SendUntil(*c, 10.0, [&] { return c->Events().Size() == 0; });
    }
}

TEST(AnalyticsQueueTest, SequenceNumbersAtTheTopOfTheRangeNeverWrap) {
    Log::SetStderr(false);
    LogCapture log;
    struct Case {
        const char* what;
        std::string file;
    };
    // The three ways to the top are the stored counter, the number of a stored event that is ahead
    // of its counter, and a counter of 2^64-1 that does not fit a signed 64-bit integer.
    const Case cases[] = {
        {"a planted nextSeq of 2^63-1", R"({"nextSeq": 9223372036854775807, "events": []})"},
        {"an event numbered 2^63-1", R"({"nextSeq": 3, "events": [{"seq": 9223372036854775807, "name": "a", "time": 1}]})"},
        {"a nextSeq above the signed range", R"({"nextSeq": 18446744073709551615, "events": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testdata::TempDir dir;
        auto file = dir.path / "events.json";
        testdata::WriteText(file, c.file);
        AnalyticsQueue q(file);
        const std::size_t before = q.Size();
        // Refusing the event is better than wrapping: a wrapped number would be negative or used
        // twice, and acknowledgements find events by number.
        EXPECT_FALSE(q.Add("popup_20_show", 5));
        EXPECT_EQ(q.Size(), before);
        EXPECT_TRUE(log.Contains("used up"));
        for (const auto& e : q.Events()) EXPECT_GT(e.seq, 0);
    }
    // Just below the top the last number is still handed out.
    testdata::TempDir dir;
    auto file = dir.path / "events.json";
    testdata::WriteText(file, R"({"nextSeq": 9223372036854775806, "events": []})");
    AnalyticsQueue q(file);
    EXPECT_TRUE(q.Add("popup_20_show", 5));
    // The counter 2^63-2 is handed out, but INT64_MAX itself never is, because there would be no
    // next number to store after it. The second Add therefore fails.
    EXPECT_EQ(q.Events().back().seq, INT64_MAX - 1);
    EXPECT_FALSE(q.Add("popup_20_show", 6));
    Log::SetStderr(true);
}

TEST(AnalyticsQueueTest, NamesRepliesAndDamagedFilesAreCheckedBeforeUse) {
    struct NameCase {
        std::string name;
        bool ok;
    };
    // A name has 1 to 40 characters and starts with a letter. Spaces, quotes and non-ASCII letters
    // are refused.
    const NameCase names[] = {{"popup_20_show", true}, {"a", true},        {std::string(40, 'x'), true},
                              {std::string(41, 'x'), false}, {"", false}, {"20_popup", false},
                              {"popup show", false},         {"päp", false}, {"a\"b", false}};
    for (const auto& n : names) EXPECT_EQ(AnalyticsQueue::IsValidName(n.name), n.ok) << n.name;

    struct AckCase {
        std::string reply;
        std::optional<std::vector<int64_t>> acked;
    };
    // An empty list is a valid reply that acknowledges nothing. A list with a string in it, an
    // object without the list, and text that is not JSON give no value at all.
    const AckCase acks[] = {
        {R"({"acked":[3,1]})", std::vector<int64_t>{3, 1}},
        {R"({"acked":[]})", std::vector<int64_t>{}},
        {R"({"acked":["1"]})", std::nullopt},
        {R"({"ok":true})", std::nullopt},
        {"<html>", std::nullopt},
    };
    for (const auto& a : acks) {
        std::string error;
        EXPECT_EQ(AnalyticsQueue::ParseAck(a.reply, error), a.acked) << a.reply;
    }

    Log::SetStderr(false);
    testdata::TempDir dir;
    auto file = dir.path / "events.json";
    testdata::WriteText(file, R"({"nextSeq": 9, "events": [{"seq": 4, "name": "kept", "time": 1},
        {"seq": "x", "name": "broken", "time": 2}, {"seq": 8, "name": "also_kept", "time": 3}]})");
    AnalyticsQueue q(file);
    // Only the entry with the unusable number is left out; its neighbours 4 and 8 survive, and the
    // stored counter still makes the next event 9.
    ASSERT_EQ(q.Size(), 2u);
    q.Add("new_one", 5);
    EXPECT_EQ(q.Events().back().seq, 9);
    // 4 is removed, while 77 matches nothing and is ignored.
    q.Acknowledge({4, 77});
    EXPECT_EQ(q.Events().front().name, "also_kept");
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pf
