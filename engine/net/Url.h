#pragma once
// The one check every outside link passes before the game fetches or opens it, and the escaping
// that outside text gets before it goes into a log line.
#include <string>
#include <string_view>

namespace eng {

// Whether a text is an absolute http or https URL with a real host: a name or an address, an
// optional port, no user part ("http://@evil.example/"), no spaces or control characters.
bool IsHttpUrl(const std::string& url);
// The host of a URL that passes IsHttpUrl, lower-cased and without the port; "" otherwise.
std::string UrlHost(const std::string& url);
// Outside text made safe for one log line: control characters, DEL and backslashes become escapes
// ("\r", "\n", "\x1b", "\\"), so a line break inside it cannot start a forged line; at most
// maxChars characters of the text are kept (then "...").
std::string EscapeForLog(std::string_view text, std::size_t maxChars = 300);

}  // namespace eng
