#pragma once
// The one check every outside link passes before the game fetches or opens it, and the escaping
// that outside text gets before it goes into a log line.
#include <string>
#include <string_view>

#include "engine/core/Log.h"  // EscapeForLog: the log escapes every line; outside text is also cut

namespace eng {

// Whether a text is an absolute http or https URL with a real host: a name or an address, an
// optional port, no user part ("http://@evil.example/"), no spaces or control characters.
bool IsHttpUrl(const std::string& url);
// The host of a URL that passes IsHttpUrl, lower-cased and without the port; "" otherwise.
std::string UrlHost(const std::string& url);

}  // namespace eng
