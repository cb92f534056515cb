#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

namespace eng {

namespace {

bool HostNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The text between "//" and the first "/", "?" or "#" of an http(s) URL, as written; false when
// the URL does not start with one of the two schemes and "//".
bool WrittenAuthority(const std::string& url, std::string& authority) {
  if (url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  const std::string head = Lower(url.substr(0, 8));
  std::size_t rest;
  if (head.rfind("http://", 0) == 0)
    rest = 7;
  else if (head.rfind("https://", 0) == 0)
    rest = 8;
  else
    return false;
  const std::size_t end = url.find_first_of("/?#", rest);
  authority = url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
  return true;
}

// The host part of an authority as written: no user part, without the port.
std::string WrittenHost(const std::string& authority) {
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A name of labels (letters, digits, "-", "_"; none empty, none starting with "-"; one trailing
// dot allowed) whose last label is not a number, or an IPv4 address of four decimal parts.
bool RealHostName(const std::string& host) {
  std::string_view name(host);
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (name.empty() || name.size() > 253) return false;
  std::vector<std::string_view> labels;
  std::size_t from = 0;
  while (true) {
    const std::size_t dot = name.find('.', from);
    labels.push_back(name.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  for (std::string_view label : labels) {
    if (label.empty() || label.size() > 63 || label.front() == '-') return false;
    for (unsigned char c : label)
      if (!HostNameChar(c)) return false;
  }
  if (!AllDigits(labels.back())) return true;
  // Numeric: only the dotted quad, which is how curl writes every address it reads.
  if (labels.size() != 4 || name.size() != host.size()) return false;
  for (std::string_view label : labels)
    if (label.size() > 3 || (label.size() > 1 && label.front() == '0') || std::stoi(std::string(label)) > 255)
      return false;
  return true;
}

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl: the host is the one written, and it is judged by the same
// rules, which refuse every form a URL parser would rewrite.
std::string ParsedHost(const std::string& url, const std::string& authority) {
  if (authority.empty() || authority.find_first_of("@%") != std::string::npos) return {};
  std::string host = WrittenHost(authority);
  std::string rest = authority.substr(host.size());
  if (host.size() > 2 && host.front() == '[') {
    for (std::size_t i = 1; i + 1 < host.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.') return {};
  }
  if (!rest.empty()) {
    if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6 || !AllDigits(std::string_view(rest).substr(1))) return {};
    const int port = std::stoi(rest.substr(1));
    if (port < 1 || port > 65535) return {};
  }
  (void)url;
  return host;
}
#else
// The host as libcurl reads the URL, so that what is judged is what curl connects to; "" when
// curl refuses the URL or finds a user, password, login options or zone id in it, or a port 0.
std::string ParsedHost(const std::string& url, const std::string&) {
  CURLU* u = curl_url();
  if (u == nullptr) return {};
  std::string host;
  auto has = [u](CURLUPart part) {
    char* text = nullptr;
    const CURLUcode rc = curl_url_get(u, part, &text, 0);
    curl_free(text);
    return rc == CURLUE_OK;
  };
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* h = nullptr;
    char* port = nullptr;
    const bool web = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                     (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
    const bool credentials = has(CURLUPART_USER) || has(CURLUPART_PASSWORD) || has(CURLUPART_OPTIONS);
    const bool zone = has(CURLUPART_ZONEID);
    bool portOk = true;
    if (curl_url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK) portOk = std::strcmp(port, "0") != 0;
    if (web && !credentials && !zone && portOk && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) host = h;
    curl_free(scheme);
    curl_free(h);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return host;
}
#endif

}  // namespace

bool IsHttpUrl(const std::string& url) { return !UrlHost(url).empty(); }

std::string UrlHost(const std::string& url) {
  std::string authority;
  if (!WrittenAuthority(url, authority)) return {};
  const std::string host = ParsedHost(url, authority);
  if (host.empty()) return {};
  // A host that the parser writes otherwise than the URL does (2130706433, 0x7f.1, [08::],
  // percent escapes) is refused: the text must say plainly where the request goes.
  if (Lower(host) != Lower(WrittenHost(authority))) return {};
  if (host.front() == '[') return Lower(host);
  if (!RealHostName(host)) return {};
  return Lower(host);
}

}  // namespace eng
