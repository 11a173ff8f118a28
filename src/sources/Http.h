#pragma once
// Downloads over HTTPS (and plain HTTP, for mirrors and tests) through
// libcurl, for termfit fetch: timeouts, a bound on the size of an answer, a
// bounded number of tries with a growing wait between them on an answer
// that may come right later (429, 5xx) and on a dropped connection, the
// Retry-After of the server honoured, redirects followed, the proxies of the
// environment (http_proxy, https_proxy, no_proxy, ...) used and certificates
// always checked.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Errors.h"

// A download that failed: the message names the address asked (its secrets
// written "***") and the reason, as 'cannot download
// "https://fred.stlouisfed.org/graph/fredgraph.csv?id=DGS10": the server
// answered 404 (not found)'.
class DownloadError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The limits of a download.
struct DownloadLimits {
  std::chrono::milliseconds connectTimeout{30'000};  // to make the connection
  std::chrono::milliseconds totalTimeout{300'000};   // for one try, from its start to the last byte
  std::chrono::seconds stallTimeout{60};             // without a byte coming
  int tries = 5;                                     // in all, the first one with them
  std::chrono::milliseconds backOff{2'000};          // the wait before the second try, doubled for each next one
  std::chrono::milliseconds longestWait{120'000};    // the most a wait lasts, also one of Retry-After
  std::size_t maxBytes = std::size_t{64} << 20;      // of an answer's body
};

// One download.
struct DownloadRequest {
  std::string url;
  std::string userAgent;
  // Texts that no message may show, such as the key in the query of `url`:
  // each is written "***" where it would stand.
  std::vector<std::string> secrets;
  // Called as the answer comes with the bytes of its body received so far;
  // none when empty.
  std::function<void(std::size_t bytes)> progress;
  // Called before each wait between two tries with why and how long, as
  // "the server answered 503 (service unavailable); waiting 2 s before try
  // 2 of 5" or "...; waiting 120 s (the server asked)"; none when empty.
  std::function<void(const std::string& note)> waiting;
};

// Downloads `request.url` with `limits` and gives the body of the answer
// with a status of 2xx. Redirects (at most 5, from HTTPS only to HTTPS) are
// followed. An answer of 429 or 5xx, and a connection that was dropped or
// that closed before the whole body came, are tried again, up to `limits.tries` tries in all, after a wait of
// `limits.backOff`, then twice that, and so on, or the seconds of the
// answer's Retry-After, never longer than `limits.longestWait`. Throws
// DownloadError for anything else, and when the last try fails: a name that
// cannot be resolved, a refused connection, a timeout, a certificate that
// cannot be verified, another status, a body larger than `limits.maxBytes`.
std::string Download(const DownloadRequest& request, const DownloadLimits& limits);

// `text` with each of `secrets` written "***", as the messages show an address.
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

// The limits of termfit's downloads: those of DownloadLimits{} unless a
// test has set others.
DownloadLimits TermfitDownloadLimits();

// For tests: the limits that TermfitDownloadLimits gives from now on.
void SetDownloadLimitsForTests(const DownloadLimits& limits);

// For tests: `wait` is called in place of sleeping for each wait between
// two tries, with its length; the waits sleep when it is empty.
void SetRetryWaitForTests(std::function<void(std::chrono::milliseconds)> wait);
