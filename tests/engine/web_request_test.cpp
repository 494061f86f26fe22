/*
 * Runs web requests against a local HTTPS server, against a responder function that replaces the
 * network, and inside the engine's frame loop. A request is built by Get or Post, started by Send
 * and moved on by Poll; its result, status, body and error are read once IsDone is true. The tests
 * of the main fixture share one server and one set of certificates, made once. The CA file and the
 * responder are static settings that outlast a request, so they are put back after use.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "testing/engine_fixture.h"
#include "testing/serve_in_background.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// A certificate authority, a server certificate it signs (for 127.0.0.1 and localhost) and a second,
// unrelated authority, made with the openssl tool in a temporary folder.
struct TestCertificates {
    fs::path dir;
    // Stays false unless all the openssl steps succeed; tests read it to skip themselves where the
    // tool is missing or fails.
    bool ok = false;

    TestCertificates() {
        std::random_device rd;
        // Random numbers in the name keep test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("pf-web-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        std::ofstream(dir / "ext.cnf")
            << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n";
        const std::string d = dir.string();
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // The order matters: the last step signs server.csr with ca.key, so it needs the files of
        // the first and third steps. The second authority signs nothing here.
        const std::string steps[] = {
            "openssl req -x509" + key + " -keyout " + d + "/ca.key -out " + d +
                "/ca.crt -days 2 -subj /CN=PairFlowTestCA",
            "openssl req -x509" + key + " -keyout " + d + "/other.key -out " + d +
                "/other.crt -days 2 -subj /CN=OtherCA",
            "openssl req" + key + " -keyout " + d + "/server.key -out " + d +
                "/server.csr -subj /CN=localhost",
            "openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.crt -CAkey " + d +
                "/ca.key -CAcreateserial -out " + d + "/server.crt -days 2 -extfile " + d + "/ext.cnf",
        };
        // Leaving early keeps ok false, but the object still counts as constructed, so its
        // destructor removes the half-filled folder.
        for (const auto& s : steps)
            if (std::system((s + " >/dev/null 2>&1").c_str()) != 0) return;
        ok = true;
    }
    ~TestCertificates() {
        // With an error code, a folder that cannot be removed is passed over instead of throwing
        // out of a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string File(const char* name) const { return (dir / name).string(); }
};

class WebRequestTest : public ::testing::Test {
  protected:
    // Runs once for the suite. If the certificates fail it returns before making a server or
    // thread; both pointers stay null, which the tear-down checks for, and SetUp skips the tests.
    static void SetUpTestSuite() {
        // A proxy from the environment must not get between the test and its own server.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        certs = new TestCertificates();
        if (!certs->ok) return;
        server = new httplib::SSLServer(certs->File("server.crt").c_str(), certs->File("server.key").c_str());
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        // Joins the two headers and the body with bars, so one string comparison covers all three.
        // An empty body leaves the text ending in a bar.
        server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        // Waits up to 300 times 10 ms, about 3 s. The short naps let it notice stopping, so the
        // tear-down does not have to sit out the whole wait.
        server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // One byte over the limit, the smallest reply that has to be turned down.
        server->Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(WebRequest::kMaxReplyBytes + 1, 'x'), "text/plain");
        });
        server->Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
            res.status = 418;
            res.set_content("short and stout", "text/plain");
        });
        // Redirects: a hop to /hello, an endless loop, a hop onto plain http, a 3xx with nowhere to go,
        // and a POST sent on by a 302 (which arrives as a GET, as phones and browsers send it).
        server->Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/hello")); });
        server->Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/loop")); });
        server->Get("/to-http", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/hello");
        });
        // A 302 without a Location header. Its body looks like a usable answer, so a caller that
        // read only the text would be fooled.
        server->Get("/stuck", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_content("1:partner-from-a-302", "text/plain");
        });
        server->Post("/post-moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("/hello"));
        });
        server->set_keep_alive_max_count(1);
        // The system picks a free port. It is stored before the serving thread starts, so the
        // handlers that call Url see the final value.
        port = server->bind_to_any_port("127.0.0.1");
        thread = new std::thread(testing::ServeInBackground(*server));
    }
    static void TearDownTestSuite() {
        // Order matters: the flag lets a waiting /slow handler finish, stop ends the serving loop,
        // and join waits for the thread. Only then may the server be deleted, since the thread
        // uses it until it ends.
        stopping = true;
        if (server) server->stop();
        if (thread) thread->join();
        delete thread;
        delete server;
        delete certs;
        thread = nullptr;
        server = nullptr;
        certs = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp, so the CA file is not set when there are no certificates.
        if (!certs->ok) GTEST_SKIP() << "openssl could not make test certificates";
        WebRequests::SetCaFile(certs->File("ca.crt"));
    }
    void TearDown() override { WebRequests::SetCaFile(""); }

    // Needs the port, so it is of use only after the suite's set-up has bound the server. The
    // redirect handlers call it per request, not when they are registered.
    static std::string Url(const std::string& path) {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }

    // Polls as the engine would each frame, until the request is done or 10 s of wall time pass.
    static void Wait(WebRequest& r) {
        // Running out of time is not reported here, so callers check IsDone or the result
        // afterwards. A request that is already done returns at once.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!r.IsDone() && std::chrono::steady_clock::now() < until) {
            WebRequests::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static inline TestCertificates* certs = nullptr;
    static inline httplib::SSLServer* server = nullptr;
    static inline std::thread* thread = nullptr;
    static inline int port = 0;
    // Atomic because the test's thread writes it while the server's handlers read it on other
    // threads.
    static inline std::atomic<bool> stopping{false};
};

// A finished request's result, status and body, and a part of its error text (none when empty).
void ExpectOutcome(WebRequest& r, WebRequest::Result result, long status, const std::string& body,
                   const std::string& error) {
    EXPECT_EQ(r.result, result) << r.error();
    EXPECT_EQ(r.responseCode, status);
    EXPECT_EQ(r.text(), body);
    // The empty case needs its own check: searching for an empty string finds it in any text, so a
    // stray error would pass unnoticed.
    if (error.empty())
        EXPECT_EQ(r.error(), "");
    else
        EXPECT_NE(r.error().find(error), std::string::npos) << r.error();
}

TEST_F(WebRequestTest, RepliesAreSortedIntoSuccessHttpErrorAndConnectionError) {
    struct Case {
        std::string path;
        WebRequest::Result result;
        long status;
        std::string body;
        std::string error;  // part of the error text
    };
    // The oversized reply keeps its status 200 but loses its body and counts as a connection
    // error, so a status of 200 alone does not mean success.
    const Case cases[] = {
        {"/hello", WebRequest::Result::Success, 200, "hi there", ""},
        {"/nowhere", WebRequest::Result::ProtocolError, 404, "", "HTTP 404"},
        {"/teapot", WebRequest::Result::ProtocolError, 418, "short and stout", "HTTP 418"},
        {"/huge", WebRequest::Result::ConnectionError, 200, "", "reply larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(Url(c.path));
        ASSERT_TRUE(r->Send());
        // Send only starts the request; even a quick reply is not to show before a Poll.
        EXPECT_FALSE(r->IsDone());
        Wait(*r);
        ASSERT_TRUE(r->IsDone());
        ExpectOutcome(*r, c.result, c.status, c.body, c.error);
    }
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnHttpsForAFewHopsAndA3xxIsNeverASuccess) {
    struct Case {
        std::string path;
        bool post;
        WebRequest::Result result;
        long status;
        std::string body;
        std::string error;  // part of the error text
    };
    // The loop and the hop to plain http are connection errors, because the client gives up on
    // them itself. The 302 that leads nowhere is a complete reply, so it is a protocol error and
    // keeps its body.
    const Case cases[] = {
        {"/moved", false, WebRequest::Result::Success, 200, "hi there", ""},
        {"/post-moved", true, WebRequest::Result::Success, 200, "hi there", ""},
        {"/loop", false, WebRequest::Result::ConnectionError, 302, "", "redirect"},
        {"/to-http", false, WebRequest::Result::ConnectionError, 302, "", "http"},
        {"/stuck", false, WebRequest::Result::ProtocolError, 302, "1:partner-from-a-302", "HTTP 302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The server has /hello for GET only, so the 200 after /post-moved also shows that the
        // second hop was no longer a POST.
        auto r = c.post ? WebRequest::Post(Url(c.path), "a=1", "application/x-www-form-urlencoded")
                        : WebRequest::Get(Url(c.path));
        ASSERT_TRUE(r->Send());
        Wait(*r);
        ASSERT_TRUE(r->IsDone());
        ExpectOutcome(*r, c.result, c.status, c.body, c.error);
    }

    // The test double answers by the same rule: a made-up 3xx is an error too.
    WebRequests::SetResponder([](const WebRequest&) {
        // The responder claims Success together with 301, yet the request must end as a
        // ProtocolError: the status overrules the result given here.
        return WebReply{WebRequest::Result::Success, 301, "1:partner-7", ""};
    });
    auto r = WebRequest::Get("https://partner.invalid/moved");
    r->Send();
    WebRequests::Poll();
    // Removed before the checks, so that later tests reach the real server again.
    WebRequests::SetResponder(nullptr);
    EXPECT_EQ(r->result, WebRequest::Result::ProtocolError);
    EXPECT_EQ(r->error(), "HTTP 301");
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

TEST_F(WebRequestTest, PostSendsItsBodyTypeAndHeadersOnly) {
    auto r = WebRequest::Post(Url("/echo"), "", "application/x-www-form-urlencoded");
    // Plus, slash and equals signs have to arrive unchanged, as the echoed text below shows.
    r->SetHeader("Authorization", "abc+/=");
    LogCapture log;
    // The refusal is expected, so its message is kept off stderr for this one call; the capture
    // still sees it.
    Log::SetStderr(false);
    // The line break inside the value would end this header and begin another. The call is refused
    // with a log message, and the request can still be sent.
    r->SetHeader("X-Evil", "a\r\nInjected: yes");
    Log::SetStderr(true);
    EXPECT_TRUE(log.Contains("refused"));
    ASSERT_TRUE(r->Send());
    Wait(*r);
    EXPECT_EQ(r->result, WebRequest::Result::Success) << r->error();
    EXPECT_EQ(r->text(), "abc+/=|application/x-www-form-urlencoded|");
}

TEST_F(WebRequestTest, CertificateFromAnUnknownAuthorityIsRejected) {
    // Replaces the authority set by SetUp with one that did not sign the server's certificate. The
    // server is the same as in the other tests, so only the trust differs.
    WebRequests::SetCaFile(certs->File("other.crt"));
    auto r = WebRequest::Get(Url("/hello"));
    r->Send();
    Wait(*r);
    EXPECT_EQ(r->result, WebRequest::Result::ConnectionError);
    EXPECT_EQ(r->text(), "");
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, SlowServerHitsTheTotalTimeoutAndAbortIsImmediate) {
    auto slow = WebRequest::Get(Url("/slow"));
    // The handler needs about 3 s, so the request has to end by its time limit. The 2.9 s bound
    // below tells that apart from a reply that came in.
    slow->SetTimeouts(1, 0.3);
    slow->Send();
    auto start = std::chrono::steady_clock::now();
    Wait(*slow);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));  // the reply comes at 3 s
    EXPECT_EQ(slow->result, WebRequest::Result::ConnectionError);
    EXPECT_NE(slow->error().find("Timeout"), std::string::npos) << slow->error();

    auto aborted = WebRequest::Get(Url("/slow"));
    aborted->Send();
    WebRequests::Poll();
    // No Poll follows: the request must be done, failed and out of the in-flight count as soon as
    // Abort returns.
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->result, WebRequest::Result::ConnectionError);
    EXPECT_EQ(WebRequests::InFlight(), 0);
    // A request dropped while in flight leaves nothing behind either.
    WebRequest::Get(Url("/slow"))->Send();
    // The request above was a temporary, destroyed at the end of its own statement, so the count
    // is back to zero without a Poll or an Abort.
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

TEST_F(WebRequestTest, UrlsOtherThanHttpAreRefused) {
    // Two schemes other than http and https, and a text that is no URL. The empty body checks that
    // nothing was read from the file or the address.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
        auto r = WebRequest::Get(url);
        r->Send();
        Wait(*r);
        EXPECT_EQ(r->result, WebRequest::Result::ConnectionError) << url;
        EXPECT_EQ(r->text(), "") << url;
    }
}

// Uses no fixture, so it runs without openssl or a server.
TEST(WebResponderTest, TestDoubleAnswersOnTheNextPollWithoutTheNetwork) {
    std::vector<std::string> seen;
    // The lambda holds a reference to seen, so it must be taken out again before this test
    // returns.
    WebRequests::SetResponder([&](const WebRequest& r) {
        seen.push_back(r.Method() + " " + r.Url() + " auth=" + r.Header("Authorization") +
                       " type=" + r.ContentType());
        if (r.Url().ends_with("/down"))
            return WebReply{WebRequest::Result::ConnectionError, 0, "", "refused"};
        return WebReply{WebRequest::Result::Success, 200, "1:partner-7", ""};
    });
    auto ok = WebRequest::Post("https://partner.invalid/ping", "", "application/x-www-form-urlencoded");
    ok->SetHeader("Authorization", "token");
    auto down = WebRequest::Get("https://partner.invalid/down");
    auto dropped = WebRequest::Get("https://partner.invalid/dropped");
    ok->Send();
    down->Send();
    dropped->Send();
    // Destroyed after Send but before the Poll, so the responder never sees it: three were sent,
    // two are in flight and two are recorded.
    dropped.reset();
    EXPECT_FALSE(ok->IsDone());
    EXPECT_EQ(WebRequests::InFlight(), 2);
    WebRequests::Poll();
    WebRequests::SetResponder(nullptr);

    ASSERT_TRUE(ok->IsDone());
    EXPECT_EQ(ok->result, WebRequest::Result::Success);
    EXPECT_EQ(ok->text(), "1:partner-7");
    EXPECT_EQ(down->result, WebRequest::Result::ConnectionError);
    EXPECT_EQ(down->error(), "refused");
    // Requests are answered in the order they were sent. The GET records nothing after auth= and
    // type=, as neither was set.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "POST https://partner.invalid/ping auth=token type=application/x-www-form-urlencoded",
                        "GET https://partner.invalid/down auth= type="}));
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

// The engine polls requests each frame, so a routine can simply wait for one.
class RequestWaiter : public Component {
  public:
    // Held by the component and not by the routine, so the raw pointer in the wait condition stays
    // good only while this is not replaced.
    std::unique_ptr<WebRequest> request;
    std::string reply;
    uint64_t doneFrame = 0;
    // The url is taken by value, so the routine owns its text even when the caller passes a
    // temporary string.
    Routine Fetch(std::string url) {
        request = WebRequest::Get(std::move(url));
        request->Send();
        co_await Until([r = request.get()] { return r->IsDone(); });
        reply = request->text();
        doneFrame = Time::frameCount();
    }
};

class WebRequestInEngineTest : public testing::EngineFixture {};

TEST_F(WebRequestInEngineTest, RoutineWaitsForTheReplyWithoutBlockingFrames) {
    // Declared first and so destroyed last: the certificate files outlive the server that was
    // given their paths.
    TestCertificates certs;
    if (!certs.ok) GTEST_SKIP() << "openssl could not make test certificates";
    httplib::SSLServer local(certs.File("server.crt").c_str(), certs.File("server.key").c_str());
    local.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content("from the engine", "text/plain");
    });
    // One request per connection, so stopping does not wait out a kept-alive one.
    local.set_keep_alive_max_count(1);
    int localPort = local.bind_to_any_port("127.0.0.1");
    std::thread serving = testing::ServeInBackground(local);
    WebRequests::SetCaFile(certs.File("ca.crt"));

    auto* waiter = GameObject::Create("Waiter")->AddComponent<RequestWaiter>();
    waiter->StartRoutine(waiter->Fetch("https://127.0.0.1:" + std::to_string(localPort) + "/hello"));
    int frames = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each Step runs one engine frame, and with it the polling, so WebRequests::Poll is not called
    // here. The 10 s limit ends the loop if no reply text arrives.
    while (waiter->reply.empty() && std::chrono::steady_clock::now() < until) {
        Step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(waiter->reply, "from the engine");
    // The server takes 50 ms, so many frames ran meanwhile.
    EXPECT_GT(frames, 5);

    WebRequests::SetCaFile("");
    // stop makes the serving call return so that join can finish. The thread must be joined before
    // it goes out of scope, or the program terminates; that is why the checks after its start must
    // not return early.
    local.stop();
    serving.join();
}

}  // namespace
}  // namespace pf
