#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/net/HttpShared.h"
#include "engine/net/ImageDecoder.h"

namespace eng {

// Shared between the request (owner thread) and the worker. The worker writes everything but
// `aborted` until it sets `done`; the owner reads only after seeing `done`.
struct HttpRequest::State : http::Result {
  // Copied at Send.
  Method method = Method::Get;
  std::string url;
  std::string body;
  std::vector<std::string> headerLines;
  long timeoutMs = 0;
  long connectTimeoutMs = 0;
  std::size_t maxBodyBytes = 0;
  int maxRedirects = 0;

  // The transfer: the URL of the hop under way, redirects followed so far, when it started.
  std::string hopUrl;
  int redirects = 0;
  std::chrono::steady_clock::time_point started;
  bool inHeaders = true;  // the response's header block has not ended yet

  // Results beside those of http::Result.
  bool tooLarge = false;

  CURL* easy = nullptr;
  curl_slist* slist = nullptr;
  // libcurl writes its message here during the transfer, so the buffer has to live as long as the
  // easy handle.
  char errbuf[CURL_ERROR_SIZE] = {};
  // Polled by the callbacks on the worker thread; setting it only asks for a stop, and the request
  // is finished later by Complete.
  std::atomic<bool> aborted{false};
  std::atomic<bool> done{false};
  bool counted = false;  // submitted to the worker: counts as in flight until it finishes
  mutable std::mutex doneMutex;
  mutable std::condition_variable doneCv;

  void Finish() {
    {
      // Storing under the mutex keeps a waiter from missing the notification between testing the
      // flag and going to sleep.
      std::lock_guard<std::mutex> lock(doneMutex);
      done.store(true, std::memory_order_release);
    }
    doneCv.notify_all();
    // Lowered last, so once the count reaches zero each counted request is already marked done.
    // Requests refused in Send were never counted and must not lower it.
    if (counted) InFlightCount().fetch_sub(1);
  }
  static std::atomic<int>& InFlightCount() {
    static std::atomic<int> n{0};
    return n;
  }
};

namespace {

using namespace http;

size_t OnBody(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* s = static_cast<HttpRequest::State*>(user);
  const size_t n = size * nmemb;
  if (s->aborted.load(std::memory_order_relaxed)) return 0;
  // Tested before the bytes are added, so data never exceeds the limit: with a limit of 1000 and
  // 900 bytes held, a chunk of 100 fits and one of 101 ends the transfer.
  if (s->data.size() + n > s->maxBodyBytes) {
    s->tooLarge = true;
    return 0;  // libcurl stops with a write error
  }
  s->data.insert(s->data.end(), reinterpret_cast<std::uint8_t*>(ptr), reinterpret_cast<std::uint8_t*>(ptr) + n);
  return n;
}

size_t OnHeader(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* s = static_cast<HttpRequest::State*>(user);
  const size_t n = size * nmemb;
  std::string line(ptr, n);
  if (line.rfind("HTTP/", 0) == 0) {
    s->headers.clear();  // a new response (after a redirect or 100-continue)
    s->inHeaders = true;
    return n;
  }
  if (line == "\r\n" || line == "\n") {
    s->inHeaders = false;
    return n;
  }
  const auto colon = line.find(':');
  if (colon != std::string::npos && s->headers.size() < 200)
    s->headers.emplace(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<HttpRequest::State*>(user);
  // A non-zero return makes libcurl abort, which also stops a transfer that is receiving no data.
  return s->aborted.load(std::memory_order_relaxed) ? 1 : 0;
}

bool HeaderTooLong(CURLcode rc) {
#if LIBCURL_VERSION_NUM >= 0x080600
  if (rc == CURLE_TOO_LARGE) return true;
#endif
  return rc == CURLE_OUT_OF_MEMORY;
}

std::string TimedOut(long timeoutMs) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%g", timeoutMs / 1000.0);
  return std::string("timed out after ") + secs + " s";
}

// The scheme and authority of a Location value as the server wrote it ("http://host:port/"), with
// the scheme of base for a scheme-relative one; "" for a relative path, which keeps the host. A
// value with a scheme but without "//" comes back whole (no http URL).
std::string WrittenOrigin(const std::string& location, const std::string& base) {
  std::string absolute;
  if (location.rfind("//", 0) == 0) {
    absolute = base.substr(0, base.find(':') + 1) + location;
  } else {
    const std::size_t colon = location.find(':');
    if (colon == std::string::npos || colon == 0 || location.find_first_of("/?#") < colon) return {};
    for (std::size_t i = 0; i < colon; ++i) {
      const unsigned char c = static_cast<unsigned char>(location[i]);
      if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    absolute = location;
  }
  const std::size_t slashes = absolute.find("://");
  if (slashes == std::string::npos) return absolute;
  const std::size_t end = absolute.find_first_of("/?#", slashes + 3);
  return absolute.substr(0, end) + "/";
}

// A URL for a log line, with any user name and password in it left out.
std::string WithoutCredentials(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t from = scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", from), url.size());
  const std::size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < from) return url;
  return url.substr(0, from) + "***@" + url.substr(at + 1);
}

// One worker thread drives every transfer through a curl multi handle.
class HttpClient {
 public:
  static HttpClient& Get() {
    static HttpClient client;
    return client;
  }

  // The thread is created on the first submission, under the lock, so two callers cannot both
  // start it. The wakeup ends the worker's current poll, so the new request need not wait for the
  // poll to time out.
  void Submit(std::shared_ptr<HttpRequest::State> s) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(s));
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    curl_multi_wakeup(multi_);
  }

  void Wake() { curl_multi_wakeup(multi_); }

 private:
  HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  // The worker uses multi_ until it returns, so it is told to stop and joined before the handle is
  // cleaned up.
  ~HttpClient() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    if (worker_.joinable()) {
      curl_multi_wakeup(multi_);
      worker_.join();
    }
    curl_multi_cleanup(multi_);
  }

  void Start(const std::shared_ptr<HttpRequest::State>& s) {
    CURL* e = curl_easy_init();
    if (e == nullptr) {
      s->error = "could not create a transfer";
      s->Finish();
      return;
    }
    s->easy = e;
    s->hopUrl = s->url;
    s->started = std::chrono::steady_clock::now();
    curl_easy_setopt(e, CURLOPT_URL, s->hopUrl.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, each after its URL passed the same check
    // as the first (FollowRedirect).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s->timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s->connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s->maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, s.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errbuf);
    curl_easy_setopt(e, CURLOPT_PRIVATE, s.get());
    if (s->method == HttpRequest::Method::Post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, s->body.c_str());
    }
    for (const std::string& h : s->headerLines) s->slist = curl_slist_append(s->slist, h.c_str());
    if (s->slist) curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->slist);
    curl_multi_add_handle(multi_, e);
    running_.push_back(s);
  }

  // A redirecting answer: starts the next hop on the same handle and returns true, or sets the
  // error and returns false; also false when the answer is not a redirect to follow.
  bool FollowRedirect(const std::shared_ptr<HttpRequest::State>& s) {
    const long code = s->code;
    if (s->maxRedirects <= 0 ||
        !(code == 300 || code == 301 || code == 302 || code == 303 || code == 307 || code == 308))
      return false;
    char* location = nullptr;
    if (curl_easy_getinfo(s->easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr) return false;
    const std::string next = location;
    if (s->redirects >= s->maxRedirects) {
      s->error = "refused redirect: more than " + std::to_string(s->maxRedirects) + " redirects";
      return false;
    }
    // curl hands the target back normalised ("2130706433" as "127.0.0.1"), so the host as the
    // server wrote it is checked as well.
    auto written = s->headers.find("location");
    const std::string origin = written == s->headers.end() ? std::string() : WrittenOrigin(written->second, s->hopUrl);
    if (!origin.empty() && !IsHttpUrl(origin)) {
      const std::string shown = WithoutCredentials(written->second);
      s->error = "refused redirect to " + EscapeForLog(shown, 200) +
                 (shown != written->second ? " (a user name or password in a URL is never sent)"
                                           : " (only http and https with a host)");
      return false;
    }
    if (!IsHttpUrl(next)) {
      s->error = "refused redirect to " + EscapeForLog(WithoutCredentials(next), 200) +
                 (next != WithoutCredentials(next) ? " (a user name or password in a URL is never sent)"
                                                   : " (only http and https with a host)");
      return false;
    }
    long remainingMs = 0;
    if (s->timeoutMs > 0) {
      const auto spent =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s->started);
      remainingMs = s->timeoutMs - static_cast<long>(spent.count());
      if (remainingMs <= 0) {
        s->error = TimedOut(s->timeoutMs);
        return false;
      }
    }
    ++s->redirects;
    curl_multi_remove_handle(multi_, s->easy);
    CURL* e = s->easy;
    // As a browser does: 303 turns any request into a GET, and 301 and 302 turn a POST into one.
    if (s->method == HttpRequest::Method::Post && (code == 301 || code == 302 || code == 303)) {
      s->method = HttpRequest::Method::Get;
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Credentials meant for one host are not handed to another.
    if (UrlHost(next) != UrlHost(s->hopUrl)) {
      std::vector<std::string> kept;
      for (const std::string& h : s->headerLines) {
        const std::string name = Lower(h.substr(0, h.find(':')));
        if (name != "authorization" && name != "cookie" && name != "proxy-authorization") kept.push_back(h);
      }
      s->headerLines = std::move(kept);
      curl_slist_free_all(s->slist);
      s->slist = nullptr;
      for (const std::string& h : s->headerLines) s->slist = curl_slist_append(s->slist, h.c_str());
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->slist);
    }
    s->hopUrl = next;
    s->data.clear();
    s->tooLarge = false;
    s->inHeaders = true;
    s->errbuf[0] = '\0';
    curl_easy_setopt(e, CURLOPT_URL, s->hopUrl.c_str());
    if (s->timeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, remainingMs);
    curl_multi_add_handle(multi_, e);
    return true;
  }

  void Complete(const std::shared_ptr<HttpRequest::State>& s, CURLcode rc) {
    curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &s->code);
    if (rc == CURLE_OK && !s->aborted.load() && FollowRedirect(s)) {
      running_.push_back(s);
      return;
    }
    if (!s->error.empty()) {
      // A redirect that was refused.
    } else if (s->aborted.load()) {
      s->error = "aborted";
    } else if (rc == CURLE_FILESIZE_EXCEEDED || (rc == CURLE_WRITE_ERROR && s->tooLarge)) {
      s->error = "response body larger than " + std::to_string(s->maxBodyBytes) + " bytes";
      s->data.clear();
      s->data.shrink_to_fit();
      RememberOversized(s->url, s->maxBodyBytes);
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      s->error = TimedOut(s->timeoutMs);
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
      s->error = "unsupported protocol";
    } else if (HeaderTooLong(rc) && s->inHeaders) {
      // libcurl gives up on a header line or block over its limit as if memory ran out.
      s->error = "response header too long";
    } else if (rc == CURLE_PARTIAL_FILE) {
      s->error = "truncated body: the connection closed before the end";
    } else if (rc != CURLE_OK) {
      s->error = s->errbuf[0] != '\0' ? std::string(s->errbuf) : std::string(curl_easy_strerror(rc));
    } else if (s->code >= 400) {
      s->error = "HTTP/1.1 " + std::to_string(s->code) + " " + ReasonPhrase(s->code);
    }
    curl_multi_remove_handle(multi_, s->easy);
    curl_easy_cleanup(s->easy);
    s->easy = nullptr;
    curl_slist_free_all(s->slist);
    s->slist = nullptr;
    s->Finish();
  }

  // Each round starts the queued requests, lets libcurl move data, completes what has ended and
  // then sleeps until there is activity.
  void Run() {
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stop_) break;
        while (!incoming_.empty()) {
          auto s = std::move(incoming_.front());
          incoming_.pop_front();
          // Unlocked while curl is being set up, so threads calling Submit are not held up; the
          // lock is taken again before the queue is tested.
          lock.unlock();
          Start(s);
          lock.lock();
        }
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest::State* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied now, because the message becomes invalid once Complete removes the handle.
        const CURLcode rc = msg->data.result;
        auto it = std::find_if(running_.begin(), running_.end(), [raw](const auto& p) { return p.get() == raw; });
        if (it == running_.end()) continue;
        // This copy keeps the State alive after the erase, which may drop the last other
        // reference.
        auto s = *it;
        running_.erase(it);
        Complete(s, rc);
      }
      // Sleeps for at most 100 ms, less if a socket becomes ready or curl_multi_wakeup is called.
      curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    }
    // Shutting down: whatever still runs ends as aborted.
    for (auto& s : running_) {
      // Set before Complete so that it reports "aborted" whatever code is passed.
      s->aborted = true;
      Complete(s, CURLE_ABORTED_BY_CALLBACK);
    }
    running_.clear();
  }

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::deque<std::shared_ptr<HttpRequest::State>> incoming_;
  std::vector<std::shared_ptr<HttpRequest::State>> running_;  // worker only
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace

HttpRequest::HttpRequest(Method method, std::string url)
    : method_(method), url_(std::move(url)), state_(std::make_shared<State>()) {}

HttpRequest::~HttpRequest() {
  // Dropping an unfinished request cancels it. The destructor does not wait: the worker has its
  // own reference to the State and completes it later.
  if (sent_ && !state_->done.load()) {
    state_->aborted = true;
    HttpClient::Get().Wake();
  }
}

void HttpRequest::Send() {
  if (sent_) return;
  sent_ = true;
  State& s = *state_;
  if (std::string why = RefusedBeforeSending(url_, maxBodyBytes); !why.empty()) {
    s.error = why;
    s.Finish();
    return;
  }
  s.method = method_;
  s.url = url_;
  s.body = body_;
  for (const auto& [n, v] : headers_) s.headerLines.push_back(n + ": " + v);
  s.timeoutMs = Millis(timeoutSeconds);
  s.connectTimeoutMs = Millis(connectTimeoutSeconds);
  s.maxBodyBytes = maxBodyBytes;
  s.maxRedirects = std::max(0, maxRedirects);
  s.counted = true;
  State::InFlightCount().fetch_add(1);
  HttpClient::Get().Submit(state_);
}

int HttpRequest::InFlight() { return State::InFlightCount().load(); }

// Polls every 2 ms until no request is in flight, whoever sent it; false means the time ran out
// first.
bool HttpRequest::WaitAllDone(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (InFlight() > 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Returns at once: IsDone stays false until the worker has noticed the flag and completed the
// transfer.
void HttpRequest::Abort() {
  if (!sent_ || state_->done.load()) return;
  state_->aborted = true;
  HttpClient::Get().Wake();
}

// The acquire load pairs with the release store in Finish, so a caller that sees true also sees
// the results written before it.
bool HttpRequest::IsDone() const { return state_->done.load(std::memory_order_acquire); }

bool HttpRequest::Wait(double seconds) const {
  std::unique_lock<std::mutex> lock(state_->doneMutex);
  // The predicate covers a request that is already done and spurious wakeups. A request that was
  // never sent waits the full time and gives false.
  return state_->doneCv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return state_->done.load(); });
}

http::Result& HttpRequest::result() const { return *state_; }

}  // namespace eng
