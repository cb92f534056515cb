#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace eng {

namespace {

bool HostNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

// The authority of an http(s) URL (between "//" and the first "/", "?" or "#"); false when the
// URL is not one.
bool Authority(const std::string& url, std::string& authority) {
  if (url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  std::size_t rest;
  auto starts = [&](const char* scheme, std::size_t n) {
    if (url.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (starts("http://", 7))
    rest = 7;
  else if (starts("https://", 8))
    rest = 8;
  else
    return false;
  const std::size_t end = url.find_first_of("/?#", rest);
  authority = url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
  return true;
}

// Splits host[:port] and checks both; host comes back lower-cased.
bool CheckAuthority(const std::string& authority, std::string& host) {
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  std::string port;
  if (authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos || close < 3) return false;
    for (std::size_t i = 1; i < close; ++i) {
      const unsigned char c = static_cast<unsigned char>(authority[i]);
      if (!std::isxdigit(c) && c != ':' && c != '.') return false;
    }
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
      if (port.empty()) return false;
    }
  } else {
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
      return false;
    for (unsigned char c : host)
      if (!HostNameChar(c)) return false;
  }
  if (!port.empty()) {
    if (port.size() > 5) return false;
    long value = 0;
    for (unsigned char c : port) {
      if (!std::isdigit(c)) return false;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return true;
}

}  // namespace

bool IsHttpUrl(const std::string& url) { return !UrlHost(url).empty(); }

std::string UrlHost(const std::string& url) {
  std::string authority, host;
  if (!Authority(url, authority) || !CheckAuthority(authority, host)) return {};
  return host;
}

}  // namespace eng
