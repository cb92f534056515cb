// HttpRequest in a browser page: each request is the browser's own (emscripten_fetch over
// XMLHttpRequest), finished on the page's one thread between frames. It keeps the native client's
// rules where a page can: only http and https URLs with a real host are sent, a body over its cap
// is cut off as it arrives and refused, the time-out covers the whole transfer, error statuses
// read "HTTP/1.1 <code> <reason>" with the body kept, and 304 Not Modified reaches the caller for
// its cache validators. Redirects are the browser's: it follows only http(s) ones, never to a URL
// with credentials in it, and at most 20; a server of another site must allow this one (CORS).
#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpShared.h"
#include "engine/net/ImageDecoder.h"

namespace eng {

struct HttpRequest::State : http::Result {
  std::string url;
  std::size_t maxBodyBytes = 0;
  double timeoutSeconds = 0;

  bool done = false;
  emscripten_fetch_t* fetch = nullptr;

  // Owns what the browser reads while the request runs.
  std::string method;
  std::string body;
  std::vector<std::string> headerText;
  std::vector<const char*> headerPointers;

  static int& InFlightCount() {
    static int n = 0;
    return n;
  }
  void Finish() {
    if (done) return;
    done = true;
    if (fetch != nullptr) {
      fetch->userData = nullptr;
      emscripten_fetch_close(fetch);
      fetch = nullptr;
    }
    --InFlightCount();
  }
};

namespace {

using namespace http;

void ReadHeaders(HttpRequest::State& s, emscripten_fetch_t* f) {
  const std::size_t n = emscripten_fetch_get_response_headers_length(f);
  if (n == 0) return;
  std::string raw(n + 1, '\0');
  emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('\n', start);
    if (end == std::string::npos) end = raw.size();
    const std::string line = raw.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    s.headers.emplace(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
  }
}

HttpRequest::State* StateOf(emscripten_fetch_t* f) { return static_cast<HttpRequest::State*>(f->userData); }

void OnDone(emscripten_fetch_t* f) {
  HttpRequest::State* s = StateOf(f);
  if (s == nullptr) {
    emscripten_fetch_close(f);
    return;
  }
  s->code = f->status;
  ReadHeaders(*s, f);
  if (f->status == 0) {
    // The browser says no more than this: offline, refused, or a server that does not allow this
    // site to read its answer.
    s->error = "network error (offline, refused, or the server does not allow this site: CORS)";
  } else if (f->numBytes > s->maxBodyBytes) {
    s->error = "response body larger than " + std::to_string(s->maxBodyBytes) + " bytes";
    RememberOversized(s->url, s->maxBodyBytes);
  } else {
    s->data.assign(reinterpret_cast<const std::uint8_t*>(f->data),
                   reinterpret_cast<const std::uint8_t*>(f->data) + f->numBytes);
    if (f->status >= 400) s->error = "HTTP/1.1 " + std::to_string(f->status) + " " + ReasonPhrase(f->status);
  }
  s->Finish();
}

void OnProgress(emscripten_fetch_t* f) {
  HttpRequest::State* s = StateOf(f);
  if (s == nullptr) return;
  // A body over its cap stops as soon as it is seen to be, announced or not.
  const std::uint64_t seen = std::max<std::uint64_t>(f->totalBytes, f->dataOffset + f->numBytes);
  if (seen <= s->maxBodyBytes) return;
  s->error = "response body larger than " + std::to_string(s->maxBodyBytes) + " bytes";
  RememberOversized(s->url, s->maxBodyBytes);
  s->Finish();
}

void OnError(emscripten_fetch_t* f) {
  HttpRequest::State* s = StateOf(f);
  if (s == nullptr) {
    emscripten_fetch_close(f);
    return;
  }
  // The browser reports every status outside 200-299 here, with the answer; only a request that
  // got none (status 0) failed as a transfer. A time-out also ends here, with status 0.
  if (f->status == 0 && s->timeoutSeconds > 0 && f->readyState < 4) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", s->timeoutSeconds);
    s->error = std::string("timed out after ") + secs + " s";
    s->Finish();
    return;
  }
  OnDone(f);
}

}  // namespace

HttpRequest::HttpRequest(Method method, std::string url)
    : method_(method), url_(std::move(url)), state_(std::make_shared<State>()) {}

HttpRequest::~HttpRequest() {
  if (sent_ && !state_->done) Abort();
}

void HttpRequest::Send() {
  if (sent_) return;
  sent_ = true;
  State& s = *state_;
  ++State::InFlightCount();
  if (std::string why = RefusedBeforeSending(url_, maxBodyBytes); !why.empty()) {
    s.error = why;
    s.Finish();
    return;
  }
  s.url = url_;
  s.maxBodyBytes = maxBodyBytes;
  s.timeoutSeconds = timeoutSeconds;
  s.method = method_ == Method::Post ? "POST" : "GET";
  s.body = body_;
  for (const auto& [n, v] : headers_) {
    s.headerText.push_back(n);
    s.headerText.push_back(v);
  }
  for (const std::string& t : s.headerText) s.headerPointers.push_back(t.c_str());
  s.headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, s.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnDone;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  attr.userData = &s;
  attr.timeoutMSecs = static_cast<unsigned long>(Millis(timeoutSeconds));
  attr.requestHeaders = s.headerPointers.data();
  if (method_ == Method::Post) {
    attr.requestData = s.body.data();
    attr.requestDataSize = s.body.size();
  }
  // The callbacks come later, from the page's event loop, never from inside this call.
  s.fetch = emscripten_fetch(&attr, s.url.c_str());
}

int HttpRequest::InFlight() { return State::InFlightCount(); }

// A page cannot block: requests finish between frames, so there is nothing to wait for here.
bool HttpRequest::WaitAllDone(double) { return InFlight() == 0; }
bool HttpRequest::Wait(double) const { return IsDone(); }

void HttpRequest::Abort() {
  if (!sent_ || state_->done) return;
  state_->error = "aborted";
  state_->Finish();
}

bool HttpRequest::IsDone() const { return state_->done; }

http::Result& HttpRequest::result() const { return *state_; }

}  // namespace eng
