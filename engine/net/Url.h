#pragma once
// The one check every outside link passes before the game fetches or opens it, and the escaping
// that outside text gets before it goes into a log line.
#include <string>
#include <string_view>

#include "engine/core/Log.h"  // EscapeForLog: the log escapes every line; outside text is also cut

namespace eng {

// Whether a text is an absolute http or https URL with a real host: a name or an address, an
// optional port, no user part ("http://@evil.example/", "http://user:pw@host/"), no spaces or
// control characters. The URL is read by libcurl's own parser, so the host judged is the host a
// request connects to; a host that the parser would write otherwise than the URL does is refused
// (2130706433, 0x7f.1 or 1 for an IPv4 address, [08::], percent escapes), as is a name whose last
// label is a number. Every HTTP client of the game asks this before each request, redirects
// included.
bool IsHttpUrl(const std::string& url);
// The host of a URL that passes IsHttpUrl, lower-cased and without the port; "" otherwise.
std::string UrlHost(const std::string& url);

}  // namespace eng
