// The HTTP client against a loopback server: results, failures, limits, routines and images.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpRequest.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"

namespace {

// Texture is saved only to a path here, so the PNG goes through a temporary file that is read back
// and removed before the bytes return. SavePng is checked with EXPECT because gtest's ASSERT
// macros need a function that returns void.
std::string PngBytes(int w, int h) {
  eng::Texture t(w, h);
  t.Fill(eng::Color(1, 0, 0, 1));
  const auto file = std::filesystem::temp_directory_path() / ("zemlo-net-" + std::to_string(w) + ".png");
  EXPECT_TRUE(t.SavePng(file));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

class HttpRequestTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    server.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Tag", "seven");
      res.set_content("hello world", "text/plain");
    });
    server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server.http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server.http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("late", "text/plain");
    });
    server.http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    server.http.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string part(1000, 'y');
        for (int i = 0; i < 8; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    server.http.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      res.set_header("Location", "file:///etc/passwd");
    });
    server.http.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Redirects that must not be followed, and the place they would lead to.
    server.http.Get("/to-credentials", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/landing");
    });
    server.http.Get("/to-number", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://2130706433:" + std::to_string(server.port()) + "/landing");
    });
    server.http.Get("/to-short", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.1:" + std::to_string(server.port()) + "/landing");
    });
    server.http.Get("/landing", [this](const httplib::Request& req, httplib::Response& res) {
      landed_ = true;
      landedAuthorization_ = req.get_header_value("Authorization");
      res.set_content("landed", "text/plain");
    });
    server.http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.http.Get("/hops", [](const httplib::Request& req, httplib::Response& res) {
      const int n = req.has_param("n") ? std::stoi(req.get_param_value("n")) : 0;
      if (n > 0)
        res.set_redirect("/hops?n=" + std::to_string(n - 1));
      else
        res.set_content(req.get_header_value("If-None-Match"), "text/plain");
    });
    server.http.Get("/longheader", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Long", std::string(300 * 1024, 'h'));
      res.set_content("unseen", "text/plain");
    });
    server.http.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngBytes(6, 4), "image/png");
    });
    server.http.Get("/broken.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("this is not a jpeg", "image/jpeg");
    });
    server.http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Start();
  }

  // The limits must be set before Send. Wait gets 10 s, twice the request's own 5 s timeout, so a
  // stalled transfer ends with its own error before the wait gives up. The default body limit is
  // 8u << 20, which is 8 MiB. A failed wait is recorded but the request is still returned.
  std::shared_ptr<eng::HttpRequest> Fetch(const std::string& path, std::size_t maxBody = 8u << 20) {
    auto r = eng::HttpRequest::Get(server.Url(path));
    r->maxBodyBytes = maxBody;
    r->timeoutSeconds = 5;
    r->Send();
    EXPECT_TRUE(r->Wait(10)) << path;
    return r;
  }

  test::LoopbackServer server;
  std::atomic<bool> landed_{false};
  std::string landedAuthorization_;
};

TEST_F(HttpRequestTest, SuccessGivesBodyStatusAndHeaders) {
  auto r = Fetch("/hello");
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hello world");
  // The server sent the name as X-Tag; the lookup ignores case.
  EXPECT_EQ(r->responseHeader("x-tag"), "seven");
}

TEST_F(HttpRequestTest, HttpErrorsCarryStatusTextAndBody) {
  struct Case {
    const char* path;
    long code;
    const char* error;
    const char* body;
  };
  // An HTTP error fills error() with the whole status line, while the body the server sent stays
  // readable through text().
  for (const Case& c : {Case{"/missing", 404, "HTTP/1.1 404 Not Found", "no such page"},
                        Case{"/fail", 500, "HTTP/1.1 500 Internal Server Error", "broken"}}) {
    auto r = Fetch(c.path);
    EXPECT_EQ(r->responseCode(), c.code) << c.path;
    EXPECT_EQ(r->error(), c.error) << c.path;
    EXPECT_EQ(r->text(), c.body) << c.path;
  }
}

TEST_F(HttpRequestTest, TimeoutEndsTheRequestWithAnError) {
  auto r = eng::HttpRequest::Get(server.Url("/slow"));
  r->timeoutSeconds = 0.2;
  r->Send();
  // Ends the test here if the request is still running, since the checks below read a finished
  // result.
  ASSERT_TRUE(r->Wait(5));
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(r->error().find("imed out"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
}

TEST_F(HttpRequestTest, BodiesOverTheLimitAreRefused) {
  for (const char* path : {"/big", "/bigchunked"}) {
    auto r = Fetch(path, 1024);
    EXPECT_EQ(r->error(), "response body larger than 1024 bytes") << path;
    // A refused body leaves nothing behind, not even the bytes that fitted under the limit.
    EXPECT_TRUE(r->data().empty()) << path;
  }
  // The limit is inclusive: 4096 bytes under a limit of 4096 pass.
  EXPECT_EQ(Fetch("/big", 4096)->error(), "");
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAreSpokenAlsoAcrossRedirects) {
  // Besides foreign schemes, the list holds http URLs without a host, one with a space in the
  // host, and the empty string.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "http:///path", "http://a b/", ""}) {
    auto r = eng::HttpRequest::Get(url);
    r->Send();
    ASSERT_TRUE(r->IsDone()) << url;  // refused without a transfer
    EXPECT_NE(r->error().find("unsupported URL"), std::string::npos) << url;
  }
  // A redirect that stays on HTTP is followed to its target, which shows that the failure below
  // comes from the scheme and not from redirects as such.
  auto followed = Fetch("/redirect");
  EXPECT_EQ(followed->text(), "hello world");
  auto toFile = Fetch("/tofile");
  EXPECT_NE(toFile->error(), "");
  // Lines of a passwd file start with a user name and a colon, so this text would show that the
  // local file had been read.
  EXPECT_EQ(toFile->text().find("root:"), std::string::npos);
}

// Every hop passes the same gate as the first URL: a redirect that names a user and password, or a
// host in a form curl would read as another address, is refused before it is requested, and its
// credentials are never sent.
TEST_F(HttpRequestTest, EveryRedirectPassesTheUrlGate) {
  struct Case {
    const char* path;
    const char* error;
  };
  for (const Case& c : {Case{"/to-credentials", "(a user name or password in a URL is never sent)"},
                        Case{"/to-number", "refused redirect to http://2130706433:"},
                        Case{"/to-short", "refused redirect to http://127.1:"}}) {
    auto r = Fetch(c.path);
    EXPECT_NE(r->error().find(c.error), std::string::npos) << c.path << ": " << r->error();
    EXPECT_EQ(r->error().find("secret"), std::string::npos) << r->error();
    EXPECT_FALSE(landed_.load()) << c.path;
  }
  EXPECT_EQ(landedAuthorization_, "");
}

TEST_F(HttpRequestTest, RedirectsKeepTheirLimitAndTheRequestHeaders) {
  auto loop = Fetch("/loop");
  EXPECT_EQ(loop->error(), "refused redirect: more than 5 redirects");
  // Five hops are allowed; the cache's validator reaches the last one.
  auto r = eng::HttpRequest::Get(server.Url("/hops?n=5"));
  r->SetRequestHeader("If-None-Match", "\"v1\"");
  r->timeoutSeconds = 5;
  r->Send();
  ASSERT_TRUE(r->Wait(10));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "\"v1\"");
  EXPECT_EQ(Fetch("/hops?n=6")->error(), "refused redirect: more than 5 redirects");
  auto none = eng::HttpRequest::Get(server.Url("/redirect"));
  none->maxRedirects = 0;  // the redirecting answer itself
  none->Send();
  ASSERT_TRUE(none->Wait(10));
  EXPECT_EQ(none->responseCode(), 302);
  EXPECT_EQ(none->error(), "");
}

TEST_F(HttpRequestTest, AnOverlongResponseHeaderIsNamedAsSuch) {
  auto r = Fetch("/longheader");
  EXPECT_EQ(r->error(), "response header too long");
  EXPECT_EQ(Fetch("/hello")->error(), "");
}

TEST_F(HttpRequestTest, PostsSendFormBodies) {
  // The value holds a space and an ampersand. Unescaped, the ampersand would split it into a
  // second field; the expected body has %20 and %26 instead, with the pairs in the order given.
  auto form = eng::HttpRequest::PostForm(server.Url("/echo"), {{"name", "a b&c"}, {"n", "1"}});
  form->Send();
  ASSERT_TRUE(form->Wait(5));
  EXPECT_EQ(form->text(), "application/x-www-form-urlencoded|name=a%20b%26c&n=1");

  auto plain = eng::HttpRequest::Post(server.Url("/echo"), "x=1");
  // Replaces the content type that would otherwise go with the body; the echo shows the one set
  // here.
  plain->SetRequestHeader("Content-Type", "text/plain");
  // A line break inside a header name would end that header and begin another. The call logs an
  // error, and the request still goes out without it.
  plain->SetRequestHeader("Bad\r\nInjected", "1");  // refused
  plain->Send();
  ASSERT_TRUE(plain->Wait(5));
  EXPECT_EQ(plain->text(), "text/plain|x=1");
  EXPECT_TRUE(log_->HasError("header"));
}

class Waiter : public eng::Component {
 public:
  std::string result;
  // Stays -1 until the routine has resumed. It is written after result, so the test loop can take
  // it as the sign that result is ready.
  int resumedAtFrame = -1;
  // The URL is taken by value because a coroutine outlives the call: the test passes a temporary,
  // and a reference to it would dangle after the first suspension. The local req keeps the request
  // alive while the routine waits.
  eng::Routine Load(std::string url) {
    auto req = eng::HttpRequest::Get(url);
    req->Send();
    co_await req;
    result = req->error().empty() ? req->text() : "error " + req->error();
    resumedAtFrame = eng::Engine::Get().clock().frameCount;
  }
};

TEST_F(HttpRequestTest, RoutineResumesWhenTheRequestCompletes) {
  auto* w = eng::GameObject::Create("waiter")->AddComponent<Waiter>();
  w->StartCoroutine(w->Load(server.Url("/hello")));
  // Frames alone could run by faster than the transfer, so each round also sleeps 5 ms. 600 rounds
  // give the server at least 3 s before the test gives up.
  for (int i = 0; i < 600 && w->resumedAtFrame < 0; ++i) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(w->result, "hello world");
}

TEST_F(HttpRequestTest, AbortingOrDroppingARunningRequestIsSafe) {
  auto r = eng::HttpRequest::Get(server.Url("/slow"));
  r->Send();
  // The route is still sleeping at this point, so the request ends through the abort and not
  // through an answer.
  r->Abort();
  ASSERT_TRUE(r->Wait(5));
  EXPECT_EQ(r->error(), "aborted");
  {
    auto dropped = eng::HttpRequest::Get(server.Url("/slow"));
    dropped->Send();
  }  // destroyed mid-flight: the worker lets it go
  // A further request must still succeed after one was aborted and another dropped.
  EXPECT_EQ(Fetch("/hello")->text(), "hello world");
}

TEST_F(HttpRequestTest, ImagesDecodeAndNonImagesGiveNone) {
  auto png = Fetch("/image.png");
  auto tex = png->texture();
  ASSERT_NE(tex, nullptr);
  // Width and height differ so that swapped sides would be noticed.
  EXPECT_EQ(tex->width(), 6);
  EXPECT_EQ(tex->height(), 4);

  auto broken = Fetch("/broken.jpg");
  // The transfer itself succeeded, so error() stays empty. The failed decoding shows only as a
  // null texture and a log entry, and the body can still be read afterwards.
  EXPECT_EQ(broken->error(), "");
  EXPECT_EQ(broken->texture(), nullptr);
  EXPECT_TRUE(log_->HasError("not a PNG or JPEG"));
  EXPECT_EQ(broken->text(), "this is not a jpeg");
}

TEST(HttpHelpers, CacheNamesNeverCarryTheUrl) {
  const std::string a = eng::CacheFileName("http://h/../../etc/passwd", ".img");
  // Sixteen characters of name plus the four of ".img", however long the URL is.
  EXPECT_EQ(a.size(), 16u + 4u);
  EXPECT_EQ(a.find('/'), std::string::npos);
  EXPECT_EQ(a.find(".."), std::string::npos);
  // The same URL must give the same name each time, or a cached file would not be found again; the
  // next check wants a different name for a different URL.
  EXPECT_EQ(a, eng::CacheFileName("http://h/../../etc/passwd", ".img"));
  EXPECT_NE(a, eng::CacheFileName("http://h/other", ".img"));
  // The extension is a way into the name too, so slashes must not pass through it either.
  EXPECT_EQ(eng::CacheFileName("u", "/../x").find('/'), std::string::npos);
  EXPECT_TRUE(eng::IsHttpUrl("https://example.com/a?b=1"));
  EXPECT_FALSE(eng::IsHttpUrl("javascript:alert(1)"));
  // The slash is escaped as well, and é becomes two escapes because it is two bytes in UTF-8, C3
  // and A9.
  EXPECT_EQ(eng::UrlEncode("a b/é"), "a%20b%2F%C3%A9");
}

}  // namespace
