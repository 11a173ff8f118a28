// The tests' HTTP server on 127.0.0.1, with POSIX sockets.
#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Sends all of `data`; false when the client has gone.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads the request's head up to its empty line; empty when the client
// sends none within five seconds.
std::string ReadHead(int fd) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < (1 << 16)) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, 5000) <= 0) return "";
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return "";
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

// The value of the header `name` (as written, "User-Agent") in `head`.
std::string HeaderValue(const std::string& head, const std::string& name) {
  const std::size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

std::string ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(HttpHandler handler) : handler_(std::move(handler)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("the test server cannot listen on 127.0.0.1: ") + std::strerror(errno));
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  const char stop = 's';
  if (write(stopPipe_[1], &stop, 1) != 1) {
    // The thread is then ended by the listener's shutdown below.
  }
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpRequestSeen> LocalHttpServer::Requests() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

void LocalHttpServer::Serve() {
  while (true) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    Answer(client);
    close(client);
  }
}

bool LocalHttpServer::WaitUntilStopOr(int client) const {
  pollfd waits[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  while (poll(waits, 2, -1) < 0)
    if (errno != EINTR) return false;
  return waits[1].revents == 0;
}

void LocalHttpServer::Answer(int client) {
  const std::string head = ReadHead(client);
  if (head.empty()) return;
  const std::size_t start = head.find(' ') + 1;
  const std::string target = head.substr(start, head.find(' ', start) - start);
  {
    const std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back({target, HeaderValue(head, "User-Agent")});
  }
  const HttpReply reply = handler_(target);
  if (reply.shape == HttpReply::Shape::drop) return;
  std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
  answer += "Connection: close\r\n";
  for (const std::string& line : reply.headers) answer += line + "\r\n";
  if (reply.shape == HttpReply::Shape::whole) answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  if (reply.shape == HttpReply::Shape::truncated)
    answer += "Content-Length: " + std::to_string(2 * reply.body.size() + 1) + "\r\n";
  answer += "\r\n";
  if (!SendAll(client, answer)) return;
  switch (reply.shape) {
    case HttpReply::Shape::whole:
    case HttpReply::Shape::truncated:
      SendAll(client, reply.body);
      break;
    case HttpReply::Shape::endless:
      while (SendAll(client, reply.body)) {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        if (poll(&stop, 1, 0) > 0) break;
      }
      break;
    case HttpReply::Shape::stall:
      WaitUntilStopOr(client);
      break;
    case HttpReply::Shape::drop:
      break;
  }
}
