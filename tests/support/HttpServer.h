#pragma once
// A small HTTP server for the tests of downloads: it listens on 127.0.0.1
// only, on a port of its own, in a thread of its own, answers one
// connection at a time with the reply its handler makes for the request,
// and can misbehave as servers do: a body cut short, a body without end, an
// answer that stalls, a connection closed without an answer.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What the server answers to one request.
struct HttpReply {
  // How the answer goes.
  enum class Shape {
    whole,      // the status, the headers, Content-Length and the body
    truncated,  // as whole, but Content-Length says twice the body, and the connection closes after it
    endless,    // the status and headers, then the body again and again until the client goes
    stall,      // the status and headers, then nothing until the client goes or the server stops
    drop,       // the connection is closed without an answer
  };
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // more header lines, such as "Retry-After: 1"
  Shape shape = Shape::whole;
};

// A request as the server saw it.
struct HttpRequestSeen {
  std::string target;     // "/fred?id=DGS10"
  std::string userAgent;  // of its User-Agent header
};

// The reply to the request for `target`.
using HttpHandler = std::function<HttpReply(const std::string& target)>;

class LocalHttpServer {
 public:
  // Starts listening on 127.0.0.1 on a free port; `handler` is called on the
  // server's thread. Fails the test (and throws) when it cannot listen.
  explicit LocalHttpServer(HttpHandler handler);
  // Stops the server: a stalling or endless answer ends, the thread is joined.
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // The address of `path` on this server: "http://127.0.0.1:PORT" + path.
  std::string Url(std::string_view path) const;

  // The requests answered so far, in their order.
  std::vector<HttpRequestSeen> Requests() const;

 private:
  void Serve();
  void Answer(int client);
  bool WaitUntilStopOr(int client) const;

  HttpHandler handler_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex lock_;
  std::vector<HttpRequestSeen> requests_;  // guarded by lock_
  std::thread thread_;
};
