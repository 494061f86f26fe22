/*
 * Runs HTTP requests through one shared curl multi handle without waiting on the network. Send
 * configures a curl handle and enters it there; Poll moves all transfers on and gives the finished
 * ones their result, so a request makes no progress unless Poll keeps being called. When a
 * responder is set, Send queues the request instead and the next Poll fills it from the
 * responder's reply. The shared state has no lock, so all calls belong on one thread. A request
 * may be destroyed at any stage before or after its transfer, as its destructor takes it off the
 * lists.
 */
#include "engine/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace pf {
namespace {

// The lists do not own their requests; each request takes itself off when it is aborted or
// destroyed.
struct Multi {
    CURLM* handle = nullptr;
    std::vector<WebRequest*> active;
    std::vector<WebRequest*> answering;  // waiting for the test responder
    WebRequests::Responder responder;
    std::string caFile;

    Multi() {
        // Once per program, before any other curl call, on the main thread.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
    }
    ~Multi() {
        // The multi handle has to go before curl's global state does.
        if (handle) curl_multi_cleanup(handle);
        curl_global_cleanup();
    }
};

// Created on first use. Send calls this before curl_easy_init, which puts the global set-up first.
Multi& M() {
    static Multi m;
    return m;
}

// Rounds to the nearest millisecond: 0.0126 s is 12.6, plus 0.5 is 13.1, cut to 13. The type is
// long because curl_easy_setopt is variadic and reads these options as long.
long Millis(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

const char* WebRequest::ResultName(Result result) {
    switch (result) {
        case Result::InProgress:
            return "InProgress";
        case Result::Success:
            return "Success";
        case Result::ConnectionError:
            return "ConnectionError";
        case Result::ProtocolError:
            return "ProtocolError";
    }
    return "?";
}

WebRequest::WebRequest(std::string method, std::string url)
    : method(std::move(method)), url(std::move(url)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::unique_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    r->requestBody = std::move(body);
    r->contentType = std::move(contentType);
    return r;
}

WebRequest::~WebRequest() {
    if (answered) std::erase(M().answering, this);
    if (easy) {
        // A handle must leave the multi handle before it is cleaned up. For a finished or aborted
        // request Remove finds nothing to do.
        WebRequests::Remove(this);
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    // curl uses the list without copying it, so it is freed after the handle.
    if (headerList) curl_slist_free_all(static_cast<curl_slist*>(headerList));
}

void WebRequest::SetHeader(const std::string& name, const std::string& value) {
    // A line break would let a value add headers of its own.
    auto clean = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
    // A colon would end the name early and move the rest into the value. A refused header is only
    // logged; the request can still be sent without it.
    if (!clean(name) || !clean(value) || name.empty() || name.find(':') != std::string::npos) {
        Log::Error("Web request header '" + name + "' refused: invalid characters");
        return;
    }
    // A repeated name is kept twice: both lines are sent, while Header returns the first.
    headers.emplace_back(name, value);
}

void WebRequest::SetTimeouts(double connectSeconds, double totalSeconds) {
    // Zero or a negative number keeps the present value, for each timeout on its own.
    if (connectSeconds > 0) connectTimeout = connectSeconds;
    if (totalSeconds > 0) totalTimeout = totalSeconds;
}

std::size_t WebRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    std::size_t n = size * count;
    // The limit is on the whole body, not on one chunk, and is checked before appending, so `body`
    // never grows past it. `tooLarge` lets Finish replace curl's write error with the real cause.
    if (r->body.size() + n > kMaxReplyBytes) {
        r->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    r->body.append(data, n);
    return n;
}

void WebRequest::Fail(std::string why) {
    result = Result::ConnectionError;
    errorText = std::move(why);
    done = true;
}

bool WebRequest::Send() {
    if (sent) {
        Log::Warning("Web request to " + url + " sent twice; ignored");
        return false;
    }
    // Set before anything can fail, so a failed request cannot be sent again; a retry needs a new
    // object.
    sent = true;
    Multi& m = M();
    // No curl handle is made on this path, so `easy` stays null and nothing reaches the network.
    if (m.responder) {
        answered = true;
        m.answering.push_back(this);
        return true;
    }
    CURL* c = curl_easy_init();
    if (!c || !m.handle) {
        Fail("cannot create a web request");
        return false;
    }
    easy = c;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Poll gets from a finished handle back to its request through this pointer, so the object
    // must stay at one address.
    curl_easy_setopt(c, CURLOPT_PRIVATE, this);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a phone's web stack follows them, but only onto https and only a few
    // hops: a server cannot send the request (and its Authorization header) to plain http, a file or a
    // loop. A 301/302/303 turns a POST into a GET, as browsers and phones do.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(connectTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(totalTimeout));
    // The first option checks the certificate chain; the second, at 2, requires the certificate to
    // match the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The request's own CA file goes before the shared one; with neither, curl's default stays.
    const std::string& ca = caFile.empty() ? m.caFile : caFile;
    if (!ca.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
    if (method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // With the size given, a body may contain zero bytes. curl does not copy the data, so
        // `requestBody` must stay unchanged until the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, requestBody.c_str());
    }
    curl_slist* list = nullptr;
    if (!contentType.empty()) list = curl_slist_append(list, ("Content-Type: " + contentType).c_str());
    // curl drops a header written "Name:" with nothing after it; "Name;" sends it empty.
    for (auto& [name, value] : headers)
        list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
    headerList = list;
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    // Added to the active list only once curl has accepted it, so Remove never withdraws a handle
    // that was not entered.
    if (curl_multi_add_handle(m.handle, c) != CURLM_OK) {
        Fail("cannot start the web request");
        return false;
    }
    WebRequests::Add(this);
    return true;
}

void WebRequest::Abort() {
    // Does nothing before Send or after the end, so a result already reached is kept. The curl
    // handle itself stays until the destructor.
    if (!sent || done) return;
    if (answered) std::erase(M().answering, this);
    if (easy) WebRequests::Remove(this);
    Fail("aborted");
}

std::string WebRequest::Header(const std::string& name) const {
    // Looks through the request's own headers, not the reply's, with exact case. The content type
    // given to Post is not among them.
    for (auto& [n, v] : headers)
        if (n == name) return v;
    return {};
}

void WebRequest::Finish(int code) {
    done = true;
    // Read for failed transfers too: one that breaks off after its status line has both a code and
    // a ConnectionError.
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &responseCode);
    curl_header* h = nullptr;
    // Index 0 and request -1 pick the first such header of the last response, after any redirects.
    // The string belongs to curl, so it is copied, up to 64 characters.
    if (curl_easy_header(static_cast<CURL*>(easy), "Retry-After", 0, CURLH_HEADER, -1, &h) == CURLHE_OK && h &&
        h->value)
        retryAfter.assign(h->value, std::min<std::size_t>(std::strlen(h->value), 64));
    if (code != CURLE_OK) {
        result = Result::ConnectionError;
        if (tooLarge)
            errorText = "reply larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        else
            errorText = std::string(curl_easy_strerror(static_cast<CURLcode>(code))) +
                        (curlError[0] ? std::string(": ") + curlError : std::string());
        // Part of a reply must not pass for a whole one. After an HTTP error such as 404, by
        // contrast, the body is kept for the caller.
        body.clear();
        return;
    }
    Classify();
}

void WebRequest::Classify() {
    // Only a 2xx is an answer: a 3xx left after following redirects (no Location, a 304) or an
    // informational code carries no usable body, and its body must not be taken for one.
    if (responseCode < 200 || responseCode > 299) {
        result = Result::ProtocolError;
        errorText = "HTTP " + std::to_string(responseCode);
        return;
    }
    result = Result::Success;
}

void WebRequests::Add(WebRequest* request) {
    M().active.push_back(request);
}

void WebRequests::Remove(WebRequest* request) {
    Multi& m = M();
    auto it = std::find(m.active.begin(), m.active.end(), request);
    // Membership in `active` mirrors membership in the multi handle, so a second call does
    // nothing.
    if (it == m.active.end()) return;
    m.active.erase(it);
    curl_multi_remove_handle(m.handle, static_cast<CURL*>(request->easy));
}

int WebRequests::InFlight() {
    return static_cast<int>(M().active.size() + M().answering.size());
}

void WebRequests::SetResponder(Responder responder) {
    // Send looks at this to choose the path, so transfers already running in curl go on. Clearing
    // it makes requests still queued fail with "no responder".
    M().responder = std::move(responder);
}

void WebRequests::Poll() {
    Multi& m = M();
    if (!m.answering.empty()) {
        // Taken out first: a responder may send further requests, which are answered next Poll.
        auto batch = std::move(m.answering);
        m.answering.clear();
        for (WebRequest* r : batch) {
            WebReply reply = m.responder
                                 ? m.responder(*r)
                                 : WebReply{WebRequest::Result::ConnectionError, 0, {}, "no responder"};
            r->responseCode = reply.responseCode;
            r->body = std::move(reply.body);
            r->errorText = std::move(reply.error);
            r->retryAfter = std::move(reply.retryAfter);
            // A finished request needs an outcome, so a reply still marked InProgress becomes a
            // ConnectionError.
            r->done = true;
            if (reply.result == WebRequest::Result::InProgress)
                r->result = WebRequest::Result::ConnectionError;
            else if (reply.result == WebRequest::Result::Success)
                r->Classify();  // a made-up 302 is no success either, as with a real reply
            else
                r->result = reply.result;
        }
    }
    if (m.active.empty()) return;
    int running = 0;
    // Does what can be done at once and returns; transfers still waiting go on in a later Poll.
    curl_multi_perform(m.handle, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* c = msg->easy_handle;
        // Copied out first, because `msg` is no longer valid once Remove has taken the handle out.
        CURLcode code = msg->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(c, CURLINFO_PRIVATE, &owner);
        auto* r = reinterpret_cast<WebRequest*>(owner);
        if (!r) continue;
        // Taking the handle out does not free it, so Finish can still read the status code and
        // headers from it.
        Remove(r);
        r->Finish(code);
    }
}

void WebRequests::SetCaFile(std::string path) {
    // Read at Send, so it applies to requests sent from now on.
    M().caFile = std::move(path);
}
const std::string& WebRequests::CaFile() {
    return M().caFile;
}

}  // namespace pf
