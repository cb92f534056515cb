/*
 * Holds the parts of HttpRequest that need no transfer: building requests, checking them before
 * they go out, and reading or decoding what came back. The getters read the Result that result()
 * returns, whose header names are lower-case, so a lookup lowers the name first. A process-wide
 * table behind one mutex remembers URLs whose bodies went over a cap; RefusedBeforeSending asks it
 * once the URL itself has passed.
 */
#include "engine/net/HttpShared.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ImageDecoder.h"

namespace eng {

namespace {

// Maps a URL to the largest cap its body is known to exceed. The mutex must be held for any access
// to the map.
struct Oversized {
  std::mutex mutex;
  std::map<std::string, std::size_t> urls;
};
// Built on the first call, so it exists whichever static initialiser asks for it first.
Oversized& OversizedUrls() {
  static Oversized o;
  return o;
}
// The comma expression gives the constant a value, so the registration runs during static
// initialisation. After a process reset the table is empty and a refused URL may be fetched again.
[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] {
                                                 std::lock_guard<std::mutex> lock(OversizedUrls().mutex);
                                                 OversizedUrls().urls.clear();
                                               }),
                                               true);

}  // namespace

namespace http {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f become where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

const char* ReasonPhrase(long code) {
  switch (code) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Meant for codes from 400 up: 418 gives "Client Error", 599 gives "Server Error".
      return code < 500 ? "Client Error" : "Server Error";
  }
}

void RememberOversized(const std::string& url, std::size_t cap) {
  std::lock_guard<std::mutex> lock(OversizedUrls().mutex);
  // A new URL starts at 0, so max() stores cap; a known one keeps the larger cap. Once 1000 URLs
  // are held nothing more is recorded, which bounds the table's memory.
  if (OversizedUrls().urls.size() < 1000) OversizedUrls().urls[url] = std::max(OversizedUrls().urls[url], cap);
}

bool KnownOversized(const std::string& url, std::size_t cap) {
  std::lock_guard<std::mutex> lock(OversizedUrls().mutex);
  auto it = OversizedUrls().urls.find(url);
  // A body that went over 1000 bytes is refused again for a cap of 1000 or 500, but not for 2000,
  // under which it might fit.
  return it != OversizedUrls().urls.end() && cap <= it->second;
}

// Rounds to the nearest millisecond: 0.0126 s is 12.6, plus 0.5 is 13.1, cut to 13. Negative
// values count as 0.
long Millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }
std::string RefusedBeforeSending(const std::string& url, std::size_t maxBodyBytes) {
  if (!IsHttpUrl(url)) return "unsupported URL (only http and https with a host): " + EscapeForLog(url);
  if (KnownOversized(url, maxBodyBytes))
    return "response body larger than " + std::to_string(maxBodyBytes) + " bytes (refused earlier in this run)";
  return {};
}

}  // namespace http

using http::Lower;

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url) {
  return std::make_shared<HttpRequest>(Method::Get, url);
}

std::shared_ptr<HttpRequest> HttpRequest::Post(const std::string& url, const std::string& body) {
  auto r = std::make_shared<HttpRequest>(Method::Post, url);
  r->SetBody(body);
  // Goes through SetRequestHeader, so a Content-Type the caller sets later replaces this one
  // instead of being added beside it.
  r->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    // UrlEncode escapes '&' and '=' inside names and values, so the raw ones here can only be
    // separators: ("a", "1 2"), ("b", "&") gives a=1%202&b=%26.
    body += UrlEncode(name) + "=" + UrlEncode(value);
  }
  return Post(url, body);
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  // Header injection: a name or value carrying a line break is dropped.
  auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
  // A colon ends the name in an HTTP header line, so the rest of such a name would be read as part
  // of the value.
  if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos) {
    Log::Error("http: header " + EscapeForLog(name) + " refused");
    return;
  }
  // Header names ignore case, so setting one again replaces its value; the first spelling and
  // position stay.
  for (auto& h : headers_) {
    if (Lower(h.first) == Lower(name)) {
      h.second = value;
      return;
    }
  }
  headers_.emplace_back(name, value);
}

std::string UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. Unsigned bytes keep
  // both hex indexes within 0 to 15: 0xE9 gives 14 and 9, "%E9".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string CacheFileName(const std::string& url, const std::string& extension) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  std::string ext;
  // Dropping everything but letters, digits and dots keeps path separators out of the name.
  for (char c : extension)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') ext += c;
  return std::string(buf) + ext;
}

const std::string& HttpRequest::error() const { return result().error; }
long HttpRequest::responseCode() const { return result().code; }
const std::vector<std::uint8_t>& HttpRequest::data() const { return result().data; }
std::vector<std::uint8_t> HttpRequest::TakeData() {
  if (!IsDone()) return {};
  // result() returns a reference, so this empties the stored body; text() and a first texture()
  // call afterwards find nothing.
  return std::move(result().data);
}
std::string HttpRequest::text() const { return std::string(result().data.begin(), result().data.end()); }

std::string HttpRequest::responseHeader(const std::string& name) const {
  if (!IsDone()) return {};
  const auto& headers = result().headers;
  auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

std::shared_ptr<Texture> HttpRequest::texture() {
  if (!decoded_ && IsDone()) {
    // Set before the attempt, so a damaged or empty body is not tried again. A call before
    // IsDone() leaves it unset and a later call can still decode.
    decoded_ = true;
    if (!result().data.empty()) {
      // 4096 x 4096 pixels of 4 bytes are exactly 64 << 20 bytes, so a square picture of the
      // largest side still fits.
      DecodedImage image = DecodeImage(result().data, ImageLimits{4096, 64u << 20, 20});
      if (!image.ok()) Log::Error("image " + EscapeForLog(url_) + ": " + image.error);
      texture_ = TextureOf(std::move(image));
    }
  }
  return texture_;
}

}  // namespace eng
