#pragma once
// The few things the browser build's C++ library (emscripten's libc++ 13) lacks beside g++'s
// libstdc++, in one place, so the rest of the code is written once for both:
// - coroutines live in <experimental/coroutine> there; their names are brought into std here;
// - there is no floating-point std::from_chars: ParseDouble reads a whole string as a number;
// - the browser build runs on one thread (kThreads is false there): work that would go to a
//   helper thread is done in place.
#include <string_view>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// The whole of text as a decimal number (C locale, no leading or trailing blanks); false when it
// is not one. Infinities and NaN pass: callers that refuse them check std::isfinite.
bool ParseDouble(std::string_view text, double& out);

}  // namespace eng
