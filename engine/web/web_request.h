#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pf {

// One HTTP(S) request, sent asynchronously and advanced once per frame by the engine (WebRequests::Poll):
// it never blocks a frame. Connect and total timeouts are always set, certificates are always verified,
// and only http and https URLs are fetched; redirects are followed onto https only, at most
// kMaxRedirects hops. Dropping the request aborts it.
//
//   auto request = WebRequest::Post(url, "", "application/x-www-form-urlencoded");
//   request->SetHeader("Authorization", token);
//   request->Send();
//   co_await Until([r = request.get()] { return r->IsDone(); });
//   if (request->result == WebRequest::Result::Success) Use(request->text());
class WebRequest {
  public:
    enum class Result {
        InProgress,       // not sent yet, or waiting for the reply
        Success,          // a reply with a 2xx status (after any redirects)
        ConnectionError,  // no usable reply: refused, timed out, bad certificate, reply too large, aborted,
                          // a redirect loop or a redirect off https
        ProtocolError,    // the server's last answer had a status outside 2xx
    };
    static const char* ResultName(Result result);

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetHeader(const std::string& name, const std::string& value);
    // The certificate authorities this request trusts instead of WebRequests::CaFile (a service that
    // brings its own authority); empty keeps the shared choice.
    void SetCaFile(std::string path) { caFile = std::move(path); }
    // Seconds; a value of 0 or less keeps the default (connect 10 s, total 30 s).
    void SetTimeouts(double connectSeconds, double totalSeconds);
    // Starts the request; false (and a ConnectionError result) when it cannot even start.
    bool Send();
    void Abort();

    bool IsDone() const { return done; }
    Result result = Result::InProgress;
    long responseCode = 0;  // HTTP status, 0 without a reply
    const std::string& text() const { return body; }
    const std::string& error() const { return errorText; }  // empty on success
    const std::string& Url() const { return url; }
    const std::string& Method() const { return method; }
    const std::string& Body() const { return requestBody; }
    const std::string& ContentType() const { return contentType; }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers; }
    // The value of a header set with SetHeader (first match, exact name); empty when not set.
    std::string Header(const std::string& name) const;
    // The reply's "Retry-After" as the server sent it (a busy or rate-limited service says when to
    // come back); empty when it sent none.
    const std::string& RetryAfter() const { return retryAfter; }

    // Replies larger than this are cut off and reported as a connection error.
    static constexpr std::size_t kMaxReplyBytes = 8 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

  private:
    friend class WebRequests;
    WebRequest(std::string method, std::string url);
    void Finish(int curlCode);
    void Classify();  // Success or ProtocolError from responseCode
    void Fail(std::string why);
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);

    std::string method, url, requestBody, contentType, caFile;
    std::vector<std::pair<std::string, std::string>> headers;
    double connectTimeout = 10, totalTimeout = 30;
    void* easy = nullptr;        // CURL*
    void* headerList = nullptr;  // curl_slist*
    std::string body, errorText, retryAfter;
    char curlError[256] = {};
    bool sent = false, done = false, tooLarge = false;
    bool answered = false;  // sent to the test responder instead of the network
};

// A reply made up by a test instead of a server.
struct WebReply {
    WebRequest::Result result = WebRequest::Result::Success;
    long responseCode = 200;
    std::string body;
    std::string error;
    std::string retryAfter;  // the reply's "Retry-After" header, empty for none
};

// The requests in flight. The engine calls Poll once per frame; tests without an engine may too.
class WebRequests {
  public:
    static void Poll();
    static int InFlight();
    // The certificate authorities to trust instead of the system's (tests point this at their own CA).
    static void SetCaFile(std::string path);
    static const std::string& CaFile();
    // Test double for the network: while set, every request sent is answered by it on the next Poll
    // (never in Send itself, as a real reply never comes that fast) and no connection is made.
    using Responder = std::function<WebReply(const WebRequest&)>;
    static void SetResponder(Responder responder);

  private:
    friend class WebRequest;
    static void Add(WebRequest* request);
    static void Remove(WebRequest* request);
};

}  // namespace pf
