#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, serving on its own thread for one test.
//   test::LoopbackServer server;
//   server.http.Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
//   server.Start();
//   Fetch(server.Url("/a"));
// The system library is built with TLS and compression support; its header must see the same
// switches, or the classes it declares would not match the compiled ones.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace test {

class LoopbackServer {
 public:
  httplib::Server http;

  ~LoopbackServer() { Stop(); }

  // Call after the routes are set.
  void Start() {
    // A proxy set in the environment must not see loopback requests.
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    http.set_keep_alive_max_count(1);  // one request per connection: Stop never waits on an idle one
    port_ = http.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (thread_.joinable()) {
      http.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Base() + path; }

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace test
