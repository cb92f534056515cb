#pragma once
// The game's door to HTTP: each call runs one request as a routine on ThreadAsynManager and reports
// (ok, error, response) on the main thread. error is empty when there is none. The response is the
// finished request (text(), data(), responseCode()), or null when nothing was sent.
//   UtilsWebRequest::Get(url, [](bool ok, const std::string& err, eng::HttpRequest* res) { ... });
// The before-send callback sees the prepared request once, before it goes out (headers, limits).
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

class UtilsWebRequest {
 public:
  using ResultCallback = std::function<void(bool ok, const std::string& error, eng::HttpRequest* response)>;
  using BeforeSend = std::function<void(eng::HttpRequest& request)>;

  static void Get(const std::string& url, ResultCallback callback, BeforeSend beforeSend = {});
  // A string body sent as form data.
  static void Post(const std::string& url, const std::string& form, ResultCallback callback,
                   BeforeSend beforeSend = {});
  // Named form fields.
  static void PostForm(const std::string& url, const eng::HttpRequest::Fields& form, ResultCallback callback,
                       BeforeSend beforeSend = {});

 private:
  static void Start(const std::string& url, std::shared_ptr<eng::HttpRequest> request, ResultCallback callback,
                    BeforeSend beforeSend);
};
