/*
 * Each public call refuses an empty URL, builds its request and passes it to Start, which runs
 * Send as a coroutine on the routine host. A refused URL or a missing host is reported at once
 * with a null response; otherwise the callback runs after the request has finished.
 */
#include "game/outside/UtilsWebRequest.h"

#include "engine/core/Routine.h"
#include "game/shell/ThreadAsynManager.h"

namespace {

// Parameters are by value so the coroutine owns them after Start returns. The callback's raw
// pointer is borrowed from this shared request.
eng::Routine Send(std::shared_ptr<eng::HttpRequest> request, UtilsWebRequest::ResultCallback callback,
                  UtilsWebRequest::BeforeSend beforeSend) {
  if (beforeSend) beforeSend(*request);
  request->Send();
  co_await request;
  // A request without a callback is still sent and awaited.
  if (!callback) co_return;
  // An error text decides first, then IsDone(); the status code is not examined here, so callbacks
  // read it themselves.
  if (request->error().empty()) {
    const bool done = request->IsDone();
    callback(done, done ? std::string() : std::string("webRequest.isDone == false"), request.get());
  } else {
    callback(false, request->error(), request.get());
  }
}

}  // namespace

void UtilsWebRequest::Start(const std::string& url, std::shared_ptr<eng::HttpRequest> request, ResultCallback callback,
                            BeforeSend beforeSend) {
  ThreadAsynManager* host = ThreadAsynManager::inst();
  if (host == nullptr) {
    if (callback) callback(false, "no routine host", nullptr);
    return;
  }
  host->StartCoroutine(Send(std::move(request), std::move(callback), std::move(beforeSend)));
}

void UtilsWebRequest::Get(const std::string& url, ResultCallback callback, BeforeSend beforeSend) {
  if (url.empty()) {
    if (callback) callback(false, "url == null", nullptr);
    return;
  }
  Start(url, eng::HttpRequest::Get(url), std::move(callback), std::move(beforeSend));
}

void UtilsWebRequest::Post(const std::string& url, const std::string& form, ResultCallback callback,
                           BeforeSend beforeSend) {
  if (url.empty()) {
    if (callback) callback(false, "url == null", nullptr);
    return;
  }
  Start(url, eng::HttpRequest::Post(url, form), std::move(callback), std::move(beforeSend));
}

void UtilsWebRequest::PostForm(const std::string& url, const eng::HttpRequest::Fields& form, ResultCallback callback,
                               BeforeSend beforeSend) {
  if (url.empty()) {
    if (callback) callback(false, "url == null", nullptr);
    return;
  }
  Start(url, eng::HttpRequest::PostForm(url, form), std::move(callback), std::move(beforeSend));
}
