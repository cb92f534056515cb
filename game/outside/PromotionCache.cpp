/*
 * Keeps downloaded bodies on disk, each with a ".meta" file beside it holding validators and fetch
 * time. Callers Read a copy, use it directly when Fresh, or else send its validators; a 304 leads
 * to Confirm and a new body to Write. Write ends with Evict, which removes the least recently used
 * bodies, going by the file times that Read renews.
 */
#include "game/outside/PromotionCache.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"

namespace {

namespace fs = std::filesystem;

// Wall-clock seconds, because the value is stored and compared again in a later run.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Appended, not substituted: "a.img" gets "a.img.meta". Evict recognises these files by that last
// extension.
fs::path MetaOf(const fs::path& body) { return fs::path(body.string() + ".meta"); }

// A validator goes back into a request header: nothing that could end the header line.
std::string CleanHeaderValue(const std::string& v) {
  // An unfit value is dropped whole rather than cut, since a shortened validator would not match.
  // Empty then means there is none.
  if (v.size() > 256 || v.find_first_of("\r\n") != std::string::npos) return {};
  return v;
}

void WriteMeta(const fs::path& body, const std::string& etag, const std::string& lastModified) {
  std::ofstream out(MetaOf(body), std::ios::trunc);
  out << "etag " << CleanHeaderValue(etag) << "\nlast-modified " << CleanHeaderValue(lastModified) << "\nfetched "
      << Now() << "\n";
}

void ReadMeta(const fs::path& body, PromotionCache::Entry& e) {
  std::ifstream in(MetaOf(body));
  std::string line;
  while (std::getline(in, line)) {
    // Split at the first space only, because a last-modified value contains spaces itself.
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "etag")
      e.etag = CleanHeaderValue(value);
    else if (key == "last-modified")
      e.lastModified = CleanHeaderValue(value);
    else if (key == "fetched")
      e.fetchedAt = std::atoll(value.c_str());
  }
}

}  // namespace

fs::path PromotionCache::Dir() { return eng::Engine::Get().dataDir() / "promotion"; }

fs::path PromotionCache::File(const std::string& url, const std::string& ext) {
  return Dir() / eng::CacheFileName(url, ext);
}

// Returns present = false for a missing, oversized or unreadable file, so callers treat all three
// as not cached. The size is checked before any of the body is read.
PromotionCache::Entry PromotionCache::Read(const std::string& url, const std::string& ext, std::size_t maxBytes) {
  Entry e;
  const fs::path file = File(url, ext);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > maxBytes || ec) return e;
  std::ifstream in(file, std::ios::binary);
  e.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Entry{};
  e.present = true;
  ReadMeta(file, e);
  fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // used now: last to be evicted
  return e;
}

// Holds only for copies without validators; the others are always checked with the server. A
// negative age, after the clock was set back, counts as not fresh.
bool PromotionCache::Fresh(const Entry& e) {
  const std::int64_t age = Now() - e.fetchedAt;
  return e.present && e.etag.empty() && e.lastModified.empty() && age >= 0 && age < kShortExpirySeconds;
}

void PromotionCache::AddValidators(eng::HttpRequest& request, const Entry& e) {
  if (!e.present) return;
  if (!e.etag.empty()) request.SetRequestHeader("If-None-Match", e.etag);
  if (!e.lastModified.empty()) request.SetRequestHeader("If-Modified-Since", e.lastModified);
}

void PromotionCache::Write(const std::string& url, const std::string& ext, const eng::HttpRequest& response) {
  const fs::path file = File(url, ext);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return;
  {
    // Written beside, then renamed: a run stopped halfway never leaves half a body.
    const fs::path part = fs::path(file.string() + ".part");
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(response.data().data()),
              static_cast<std::streamsize>(response.data().size()));
    // Closed before the check, so an error while flushing the last bytes is noticed too.
    out.close();
    if (!out) {
      fs::remove(part, ec);
      return;
    }
    fs::rename(part, file, ec);
    if (ec) return;
  }
  WriteMeta(file, response.responseHeader("ETag"), response.responseHeader("Last-Modified"));
  Evict();
}

// Renews the fetch time and leaves the body alone. A validator that the 304 does not repeat keeps
// its old value; otherwise the next request could not be conditional.
void PromotionCache::Confirm(const std::string& url, const std::string& ext, const eng::HttpRequest& response) {
  const fs::path file = File(url, ext);
  Entry old;
  ReadMeta(file, old);
  const std::string etag = response.responseHeader("ETag");
  const std::string lastModified = response.responseHeader("Last-Modified");
  WriteMeta(file, etag.empty() ? old.etag : etag, lastModified.empty() ? old.lastModified : lastModified);
}

void PromotionCache::Remove(const std::string& url, const std::string& ext) {
  const fs::path file = File(url, ext);
  std::error_code ec;
  // The error code overload does not throw, so removing a copy that is not there is harmless.
  fs::remove(file, ec);
  fs::remove(MetaOf(file), ec);
}

void PromotionCache::Evict(std::uintmax_t maxBytes) {
  struct Body {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type used;
  };
  std::vector<Body> bodies;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(Dir(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    // Metadata and unfinished downloads are neither counted nor evicted by themselves; a ".meta"
    // file goes together with its body.
    if (!it->is_regular_file(ec) || p.extension() == ".meta" || p.extension() == ".part") continue;
    std::error_code e2;
    Body b{p, it->file_size(e2), fs::last_write_time(p, e2)};
    if (e2) continue;
    total += b.size;
    bodies.push_back(std::move(b));
  }
  if (total <= maxBytes) return;
  std::sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.used < b.used; });
  // Oldest use first, until the rest fits: with a limit of 10 and sizes 6, 3, 4 from oldest to
  // newest, removing the 6 brings 13 down to 7 and the loop stops.
  for (const Body& b : bodies) {
    if (total <= maxBytes) break;
    fs::remove(b.path, ec);
    fs::remove(MetaOf(b.path), ec);
    total -= b.size;
  }
}
