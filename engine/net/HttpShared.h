#pragma once
// What both HTTP clients share (libcurl natively, the browser's fetch in a page): the reason
// phrases of error statuses, the memory of bodies that went over their cap, small text helpers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng::http {

// What a finished request holds, whichever client ran it; read through HttpRequest's getters once
// it is done.
struct Result {
  std::string error;
  long code = 0;
  std::vector<std::uint8_t> data;
  std::multimap<std::string, std::string> headers;  // lower-case names
};

std::string Lower(std::string s);
std::string Trim(const std::string& s);
// "Not Found" for 404, ...; a generic phrase for a code without one of its own.
const char* ReasonPhrase(long code);
// Bodies that went over their cap in this run, by URL, with the cap: they are not fetched again
// with a cap as small.
void RememberOversized(const std::string& url, std::size_t cap);
bool KnownOversized(const std::string& url, std::size_t cap);
long Millis(double seconds);
// Why a request to url must not be sent (not http(s) with a real host, or a body known to be over
// the cap); empty when it may go.
std::string RefusedBeforeSending(const std::string& url, std::size_t maxBodyBytes);

}  // namespace eng::http
