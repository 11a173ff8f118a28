// Downloads through libcurl with timeouts, bounds and tries again.
#include "sources/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/Quoted.h"

namespace {

// Fetches one address over HTTP or HTTPS and returns its body, or throws a DownloadError whose
// text has the request's secrets masked. Download loads libcurl through LoadCurl, then gives each
// try a new handle and a new Answer, which TakeBody and TakeHeader fill while the transfer runs.
// FailureOf or StatusText words what went wrong, and the failure's worthRetry flag decides between
// throwing and waiting for another try. The wait hook and the default limits are shared by all
// threads and are touched only under this mutex.
std::mutex retryWaitLock;
std::function<void(std::chrono::milliseconds)> retryWait;  // for tests; guarded by retryWaitLock
DownloadLimits termfitLimits;                              // guarded by retryWaitLock

// The hook is copied under the lock and called after the lock is released. A wait therefore
// doesn't block other threads that read the limits, and a hook may itself call
// SetRetryWaitForTests without deadlock.
void WaitBeforeRetry(std::chrono::milliseconds length) {
  std::function<void(std::chrono::milliseconds)> wait;
  {
    const std::lock_guard<std::mutex> lock(retryWaitLock);
    wait = retryWait;
  }
  if (wait) {
    wait(length);
  } else {
    std::this_thread::sleep_for(length);
  }
}

// The functions of libcurl that the downloads use. The library is loaded
// when the first download starts, not with the program: it and the
// libraries it needs take longer to load than the rest of termfit's
// start-up, which every other command would pay.
struct Curl {
  // The types come from curl.h through decltype, which does not evaluate its operand, so the
  // program needs no link to libcurl. The pointers stay null until LoadCurl fills them.
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

// The shared library's name, as the package of libcurl with OpenSSL gives it.
constexpr const char* curlLibrary = "libcurl.so.4";

// Sets `function` to the symbol `name` of `library`; false when it has none.
template <typename Function>
bool Take(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// Loads libcurl and its global state, once for the process: the functions,
// or nullptr with `why` set to what went wrong.
const Curl* LoadCurl(std::string& why) {
  // These statics live as long as the process, so the pointer returned stays valid. After
  // call_once has returned nothing writes to them, so later reads need no lock.
  static std::once_flag once;
  static Curl curl;
  static std::string problem;  // empty once libcurl is loaded and started
  // The lambda returns normally on failure too, which marks the flag as done: a failed load is not
  // tried again, and each later call reports the same problem.
  std::call_once(once, [] {
    void* library = ::dlopen(curlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror may return null, and building a string from null is undefined, hence the test.
      const char* error = ::dlerror();
      problem = "cannot load " + std::string(curlLibrary) + (error != nullptr ? std::string(": ") + error : "");
      return;
    }
    // The chain stops at the first symbol not found and leaves the later pointers null. They are
    // not used then, because a set problem makes LoadCurl return nullptr.
    const bool all =
        Take(library, "curl_global_init", curl.globalInit) && Take(library, "curl_easy_init", curl.easyInit) &&
        Take(library, "curl_easy_setopt", curl.easySetopt) && Take(library, "curl_easy_perform", curl.easyPerform) &&
        Take(library, "curl_easy_getinfo", curl.easyGetinfo) && Take(library, "curl_easy_cleanup", curl.easyCleanup) &&
        Take(library, "curl_easy_strerror", curl.easyStrerror);
    if (!all) {
      problem = std::string(curlLibrary) + " lacks a function termfit needs";
    } else if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      problem = std::string(curlLibrary) + " cannot start";
    }
  });
  if (!problem.empty()) {
    why = problem;
    return nullptr;
  }
  return &curl;
}

// What one try received.
struct Answer {
  std::string body;
  // With the default of 0 any body byte counts as too many, so Download sets the limit before the
  // transfer starts.
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::optional<long> retryAfterSeconds;  // of the last answer's Retry-After, when it gives seconds
  // Borrowed from the request, and dereferenced by TakeBody without a null check, so it must be
  // set before the transfer. The function it points to may be empty.
  const std::function<void(std::size_t)>* progress = nullptr;
};

// libcurl calls this for each piece of the body, and a return other than the byte count aborts the
// transfer. The limit is tested before appending, so the body never grows past maxBytes, though it
// may reach it exactly. Progress gets the running total of this try, which starts from zero again
// on the next one.
std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* user) {
  Answer& answer = *static_cast<Answer*>(user);
  const std::size_t bytes = size * count;
  if (answer.body.size() + bytes > answer.maxBytes) {
    answer.tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  answer.body.append(data, bytes);
  if (*answer.progress) (*answer.progress)(answer.body.size());
  return bytes;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// Each header line of an answer: an HTTP status line starts a new answer
// (after a redirect or an interim 100), Retry-After is kept.
std::size_t TakeHeader(char* data, std::size_t size, std::size_t count, void* user) {
  Answer& answer = *static_cast<Answer*>(user);
  const std::size_t bytes = size * count;
  // The data has no terminating null, so it is read only through its length.
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) answer.retryAfterSeconds.reset();
  constexpr std::string_view name = "retry-after:";
  if (StartsWithNoCase(line, name)) {
    line.remove_prefix(name.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long seconds = 0;
    // Parsing stops at the first character that is not a digit, so "120" followed by the line end
    // gives 120. The date form of the header begins with a letter, fails to parse and leaves the
    // value unset, as does a negative number.
    const std::from_chars_result end = std::from_chars(line.data(), line.data() + line.size(), seconds);
    if (end.ec == std::errc() && seconds >= 0) answer.retryAfterSeconds = seconds;
  }
  return bytes;
}

// The words of a status the messages give.
std::string StatusText(long status) {
  std::string text = "the server answered " + std::to_string(status);
  switch (status) {
    case 400:
      return text + " (bad request)";
    case 401:
      return text + " (unauthorized)";
    case 403:
      return text + " (forbidden)";
    case 404:
      return text + " (not found)";
    case 429:
      return text + " (too many requests)";
    case 500:
      return text + " (internal server error)";
    case 502:
      return text + " (bad gateway)";
    case 503:
      return text + " (service unavailable)";
    case 504:
      return text + " (gateway timeout)";
    default:
      return text;
  }
}

// `length` in seconds as a number: "2", "0.5".
std::string SecondsNumber(std::chrono::milliseconds length) {
  const long long ms = length.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros of the fraction: 1050 ms leaves 50, which becomes
    // "1050", then "050", then "05", so the result is "1.05".
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.ends_with('0')) fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

std::string Seconds(std::chrono::milliseconds length) {
  return SecondsNumber(length) + (length.count() == 1000 ? " second" : " seconds");
}

// The reason of a failed transfer in the words of the messages, and whether
// trying again may help.
struct Failure {
  std::string reason;
  bool worthRetry;
};

// Only transfers that broke off midway are marked as worth another try; timeouts, name,
// certificate and size failures end the download at once.
Failure FailureOf(const Curl& curl, CURLcode code, const Answer& answer, const char* detail,
                  const DownloadLimits& limits) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return {"the name cannot be resolved (is the network down?)", false};
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {"the name of the proxy cannot be resolved", false};
    case CURLE_COULDNT_CONNECT:
      return {"no connection can be made (refused or unreachable)", false};
    case CURLE_OPERATION_TIMEDOUT: {
      // libcurl reports connection, stall and total timeouts with the same code, so only its
      // message text tells them apart. Text that matches neither pattern is worded as the total
      // timeout.
      const std::string_view text(detail);
      if (text.starts_with("Connection timed out"))
        return {"no connection within " + Seconds(limits.connectTimeout), false};
      if (text.find("too slow") != std::string_view::npos) {
        return {"less than 1 byte a second came for " +
                    Seconds(std::chrono::duration_cast<std::chrono::milliseconds>(limits.stallTimeout)),
                false};
      }
      return {"no whole answer within " + Seconds(limits.totalTimeout), false};
    }
    case CURLE_PEER_FAILED_VERIFICATION:
      return {"its certificate cannot be verified", false};
    case CURLE_SSL_CACERT_BADFILE:
      return {"the certificate authorities cannot be read (is ca-certificates installed?)", false};
    case CURLE_SSL_CONNECT_ERROR:
      return {"the secure connection failed", false};
    case CURLE_TOO_MANY_REDIRECTS:
      return {"too many redirects", false};
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {"a redirect to a protocol that is not allowed (HTTP or HTTPS, and from HTTPS only HTTPS)", false};
    case CURLE_FILESIZE_EXCEEDED:
      return {"the answer is larger than " + std::to_string(limits.maxBytes) + " bytes", false};
    case CURLE_WRITE_ERROR:
      // A write error without tooLarge did not come from the size limit, so it falls through to
      // libcurl's own wording below.
      if (answer.tooLarge) return {"the answer is larger than " + std::to_string(limits.maxBytes) + " bytes", false};
      break;
    case CURLE_PARTIAL_FILE:
      return {"the connection closed before the whole answer came", true};
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return {"the connection was dropped", true};
    default:
      break;
  }
  return {std::string(curl.easyStrerror(code)) + (*detail != '\0' ? std::string(" (") + detail + ")" : ""), false};
}

}  // namespace

std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    // An empty secret would be found at position 0 again after each replacement, and the loop
    // would never end.
    if (secret.empty()) continue;
    for (std::size_t at; (at = text.find(secret)) != std::string::npos;) text.replace(at, secret.size(), "***");
  }
  return text;
}

std::string Download(const DownloadRequest& request, const DownloadLimits& limits) {
  // Builds the error without throwing it, so callers write "throw fail(...)". The whole message is
  // masked, not just the address, because libcurl's detail in the reason can repeat parts of the
  // address.
  const auto fail = [&](const std::string& reason) {
    return DownloadError(WithoutSecrets("cannot download " + QuotedName(request.url) + ": " + reason, request.secrets));
  };
  std::string why;
  const Curl* loaded = LoadCurl(why);
  if (loaded == nullptr) throw fail(why);
  const Curl& api = *loaded;
  const auto easyCleanup = [&api](CURL* handle) { api.easyCleanup(handle); };
  std::chrono::milliseconds backOff = limits.backOff;
  for (int tryNumber = 1;; ++tryNumber) {
    // A new handle for each try carries over no options or connection from the failed one, and the
    // deleter frees it on every way out, throws included.
    const std::unique_ptr<CURL, decltype(easyCleanup)> curl(api.easyInit(), easyCleanup);
    if (!curl) throw fail("libcurl cannot start a transfer");
    Answer answer;
    answer.maxBytes = limits.maxBytes;
    answer.progress = &request.progress;
    char detail[CURL_ERROR_SIZE] = "";
    const bool secure = request.url.starts_with("https:");
    CURL* c = curl.get();
    // Only HTTP and HTTPS, and HTTPS only to HTTPS: a libcurl too old to
    // know these options would take any protocol, so it is refused.
    if (api.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        api.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") != CURLE_OK) {
      throw fail("libcurl is older than 7.85, which termfit needs");
    }
    // The option call is variadic and does no conversion, so numbers must be passed as exactly the
    // type libcurl reads: long for most, curl_off_t for the size limit.
    api.easySetopt(c, CURLOPT_URL, request.url.c_str());
    api.easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(c, CURLOPT_MAXREDIRS, 5L);
    api.easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
    // threads.
    api.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    api.easySetopt(c, CURLOPT_ACCEPT_ENCODING, "");
    api.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    api.easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    api.easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A time of 0 would switch the stall check off, so at least one second is passed.
    api.easySetopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<long long>(1, limits.stallTimeout.count())));
    // This acts on a size the server announces; TakeBody enforces the same limit on answers that
    // announce none.
    api.easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    api.easySetopt(c, CURLOPT_WRITEFUNCTION, TakeBody);
    api.easySetopt(c, CURLOPT_WRITEDATA, &answer);
    api.easySetopt(c, CURLOPT_HEADERFUNCTION, TakeHeader);
    api.easySetopt(c, CURLOPT_HEADERDATA, &answer);
    api.easySetopt(c, CURLOPT_ERRORBUFFER, detail);

    const CURLcode code = api.easyPerform(c);
    std::optional<Failure> failure;
    if (code != CURLE_OK) {
      failure = FailureOf(api, code, answer, detail, limits);
    } else {
      long status = 0;
      api.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200 && status < 300) return std::move(answer.body);
      // Too many requests and server errors may pass with time; any other status outside 200 to
      // 299 fails at once.
      failure = Failure{StatusText(status), status == 429 || status >= 500};
    }
    if (!failure->worthRetry) throw fail(failure->reason);
    // With a limit of 3 the third failure throws, after two waits. A limit of 1 or less still
    // makes one try.
    if (tryNumber >= limits.tries) throw fail(failure->reason + " (" + std::to_string(tryNumber) + " tries)");
    std::chrono::milliseconds wait = backOff;
    // A wait the server asks for replaces the back-off, even when shorter, and longestWait caps
    // either.
    if (answer.retryAfterSeconds) wait = std::chrono::seconds(*answer.retryAfterSeconds);
    wait = std::min(wait, limits.longestWait);
    if (request.waiting)
      request.waiting(failure->reason + "; waiting " + SecondsNumber(wait) + " s " +
                      (answer.retryAfterSeconds
                           ? std::string("(the server asked)")
                           : "before try " + std::to_string(tryNumber + 1) + " of " + std::to_string(limits.tries)));
    WaitBeforeRetry(wait);
    // Doubles even when the server set the last wait. Starting at 500 ms, the back-offs are 500,
    // 1000 and 2000 ms before the cap.
    backOff *= 2;
  }
}

// An empty function brings back the real sleep.
void SetRetryWaitForTests(std::function<void(std::chrono::milliseconds)> wait) {
  const std::lock_guard<std::mutex> lock(retryWaitLock);
  retryWait = std::move(wait);
}

// Returns a copy, so a later change of the limits does not reach a download already using them.
DownloadLimits TermfitDownloadLimits() {
  const std::lock_guard<std::mutex> lock(retryWaitLock);
  return termfitLimits;
}

void SetDownloadLimitsForTests(const DownloadLimits& limits) {
  const std::lock_guard<std::mutex> lock(retryWaitLock);
  termfitLimits = limits;
}
