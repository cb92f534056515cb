#pragma once
// HTTP requests for routines. A request is prepared, sent, and then finishes by itself on the
// client's worker thread (libcurl multi interface); a routine waits for it with co_await:
//   auto req = eng::HttpRequest::Get(url);
//   req->timeoutSeconds = 5;
//   req->Send();
//   co_await req;                     // keeps the request alive while waiting
//   if (req->error().empty()) Use(req->text());
// Every URL, the first and each redirect's, passes IsHttpUrl before it is requested (http or
// https with a real host, never a user name or password), and the limits and the time-out hold for
// the whole chain. A body larger than maxBodyBytes is refused (the request fails). Everything but Send/Abort/IsDone is
// read on the thread that owns the request, after IsDone() turned true.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/Url.h"

namespace eng {

class Texture;
namespace http {
struct Result;
}

class HttpRequest : public Awaitable {
 public:
  enum class Method { Get, Post };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<HttpRequest> Get(const std::string& url);
  // A string body sent as form data (application/x-www-form-urlencoded unless a header says else).
  static std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body);
  // Named fields, url-encoded into the body.
  static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const Fields& fields);

  HttpRequest(Method method, std::string url);
  ~HttpRequest() override;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Settings, read when the request is sent.
  double timeoutSeconds = 30;         // whole transfer; 0 = none
  double connectTimeoutSeconds = 10;  // 0 = libcurl's default
  std::size_t maxBodyBytes = 8u << 20;
  int maxRedirects = 5;  // 0 = redirects are not followed
  void SetRequestHeader(const std::string& name, const std::string& value);
  void SetBody(std::string body) { body_ = std::move(body); }

  Method method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::string& body() const { return body_; }

  // Starts the transfer; a second call does nothing.
  void Send();
  bool sent() const { return sent_; }
  // Stops a running transfer; it then finishes with the error "aborted".
  void Abort();

  bool IsDone() const override;
  // Requests sent and not yet finished, across the process.
  static int InFlight();
  // Blocks until no request is in flight or seconds have passed; true when none is (scripts
  // that must see a download's result at a fixed frame, tests).
  static bool WaitAllDone(double seconds);
  // Blocks until done or until seconds have passed; true when done (tools and tests).
  bool Wait(double seconds) const;

  // Results, valid once IsDone(). error() is empty on success; an HTTP status of 400 or more is an
  // error "HTTP/1.1 <code> <reason>" with the response body still available.
  const std::string& error() const;
  long responseCode() const;
  const std::vector<std::uint8_t>& data() const;
  // Moves the body out, so that it is held once (data() is empty afterwards).
  std::vector<std::uint8_t> TakeData();
  std::string text() const;
  std::string responseHeader(const std::string& name) const;  // case-insensitive; "" when absent
  // The body decoded as a PNG or JPEG image (once, on the calling thread, at most 4096 pixels a
  // side); null when it is not one. The main thread uses ImageDecodeJob instead.
  std::shared_ptr<Texture> texture();

  struct State;

 private:
  // The results of the client that ran the request (its State holds them).
  http::Result& result() const;
  Method method_;
  std::string url_;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool sent_ = false;
  std::shared_ptr<State> state_;
  std::shared_ptr<Texture> texture_;
  bool decoded_ = false;
};

// Percent-encodes a text for a query or form value (RFC 3986 unreserved characters stay).
std::string UrlEncode(const std::string& text);
// A file name for caching what was downloaded from url: 16 hex digits of a hash of the URL plus
// the extension given (".img"); nothing of the URL itself appears in it.
std::string CacheFileName(const std::string& url, const std::string& extension);

}  // namespace eng
