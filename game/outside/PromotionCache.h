#pragma once
// What the cross-promotion screens downloaded (the catalogue document and the icons), kept under
// <data folder>/promotion so that a later run shows it without the network and a run without the
// network still shows it. Each body sits in <hash of the URL><ext>, beside a small "<name>.meta"
// file with the server's validators (ETag, Last-Modified) and the time it was fetched.
// A cached body is revalidated with the server (If-None-Match / If-Modified-Since); one whose
// server sent neither validator is trusted for kShortExpirySeconds, then fetched again. The folder
// never grows past kMaxBytes: the least recently used bodies go first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class HttpRequest;
}

class PromotionCache {
 public:
  static constexpr std::uintmax_t kMaxBytes = 8u << 20;
  static constexpr std::int64_t kShortExpirySeconds = 10 * 60;

  struct Entry {
    bool present = false;
    std::vector<std::uint8_t> body;
    std::string etag;
    std::string lastModified;
    std::int64_t fetchedAt = 0;  // seconds since the epoch
  };

  static std::filesystem::path Dir();
  static std::filesystem::path File(const std::string& url, const std::string& ext);

  // The cached body of url (at most maxBytes, else absent); marks it as just used.
  static Entry Read(const std::string& url, const std::string& ext, std::size_t maxBytes);
  // Whether the copy may be used without asking the server: it has no validators and is recent.
  static bool Fresh(const Entry& entry);
  // Adds the entry's validators to a request for its URL.
  static void AddValidators(eng::HttpRequest& request, const Entry& entry);
  // Keeps a 200 answer (body and validators), then evicts down to kMaxBytes.
  static void Write(const std::string& url, const std::string& ext, const eng::HttpRequest& response);
  // After a 304: the copy is confirmed now (new validators, if the server sent any).
  static void Confirm(const std::string& url, const std::string& ext, const eng::HttpRequest& response);
  static void Remove(const std::string& url, const std::string& ext);
  // Removes the least recently used bodies until the folder holds at most maxBytes.
  static void Evict(std::uintmax_t maxBytes = kMaxBytes);
};
