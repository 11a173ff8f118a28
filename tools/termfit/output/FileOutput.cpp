// Output files of the termfit commands: replaced whole through a temporary
// file when they are regular files, written directly when they are not.
#include "FileOutput.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "platform/SystemCall.h"

namespace fs = std::filesystem;

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int maxLinks = 40;

// The signals that end a program at a user's or the system's request, and
// from which a temporary file is cleaned up.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file that a write has made, for the signal handler: its
// path, in a buffer that needs no memory to be allocated, and whether it
// exists. Both change only while the ending signals are blocked.
char temporaryPath[PATH_MAX];
volatile std::sig_atomic_t temporaryExists = 0;

// One write through a temporary file at a time.
std::mutex replacingWrite;

std::function<void()> beforePutInPlace;

// Removes the temporary file, then ends the program by `signal` as it
// would have without this handler. Only async-signal-safe calls.
extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (temporaryExists != 0) ::unlink(temporaryPath);
  temporaryExists = 0;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  // Delivered once the handler returns and the signal is unblocked.
  ::raise(signal);
}

// While it lives, the ending signals remove the temporary file before
// they end the program. It starts with them blocked; Unblock lets them in
// again, Block holds them off while the temporary file appears or goes.
class SignalsRemoveTemporary {
 public:
  SignalsRemoveTemporary() {
    sigemptyset(&ending_);
    for (const int signal : endingSignals) sigaddset(&ending_, signal);
    pthread_sigmask(SIG_BLOCK, &ending_, &before_);
    struct sigaction handler {};
    handler.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
      ::sigaction(endingSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler != SIG_IGN) ::sigaction(endingSignals[i], &handler, nullptr);
    }
  }
  // Removes the temporary file if it still exists, then puts the handlers
  // and the signal mask back as they were; a signal that arrived meanwhile
  // then takes its course.
  ~SignalsRemoveTemporary() {
    Block();
    if (temporaryExists != 0) ::unlink(temporaryPath);
    temporaryExists = 0;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) ::sigaction(endingSignals[i], &previous_[i], nullptr);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SignalsRemoveTemporary(const SignalsRemoveTemporary&) = delete;
  SignalsRemoveTemporary& operator=(const SignalsRemoveTemporary&) = delete;

  void Block() { pthread_sigmask(SIG_BLOCK, &ending_, nullptr); }
  void Unblock() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t ending_;
  sigset_t before_;
  struct sigaction previous_[std::size(endingSignals)];
};

// Closes a file descriptor when it goes out of scope, unless it was released.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

IoError ExistsAlready(const std::string& target) {
  return IoError(QuotedName(target) + " exists already; give --force to replace it");
}

// Writes all of `text` to `fd`, waiting while a descriptor that does not
// block has no room. Throws IoError ("cannot write") naming `target`.
void WriteAll(int fd, std::string_view text, const std::string& target) {
  while (!text.empty()) {
    const ssize_t written = RetryInterrupted([&] { return ::write(fd, text.data(), text.size()); });
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd room{fd, POLLOUT, 0};
      if (RetryInterrupted([&] { return ::poll(&room, 1, -1); }) >= 0) continue;
    }
    if (written < 0) throw IoError::From("write", target, errno);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The descriptor that `path` names as one of the process's own:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
// /proc/thread-self/fd/N or /proc/<this process>/fd/N.
std::optional<int> DescriptorNamed(const fs::path& path) {
  const std::string name = path.lexically_normal().string();
  if (name == "/dev/stdin") return 0;
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"), own}) {
    if (!name.starts_with(folder)) continue;
    const std::string_view number = std::string_view(name).substr(folder.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (error == std::errc() && end == number.data() + number.size() && !number.empty() && fd >= 0) return fd;
  }
  return std::nullopt;
}

// The step after `path` on a chain of symbolic links, each relative link
// taken from the folder of the link; nothing when `path` is no link.
std::optional<fs::path> NextLink(const fs::path& path, const std::string& target) {
  std::error_code error;  // a path that cannot be looked at is no link
  if (!fs::is_symlink(fs::symlink_status(path, error))) return std::nullopt;
  const fs::path next = fs::read_symlink(path, error);
  if (error) throw IoError::From("write", target, error.value());
  return path.parent_path() / next;  // an absolute link replaces the whole path
}

// Where `target` leads through symbolic links: the descriptor of the first
// name on the way that names one (DescriptorNamed), or else the last path,
// which need not exist (a link to a file still to be made).
struct LinkEnd {
  std::optional<int> descriptor;
  fs::path path;
};

LinkEnd FollowLinks(const std::string& target) {
  fs::path path(target);
  for (int links = 0;; ++links) {
    if (const std::optional<int> fd = DescriptorNamed(path)) return {fd, path};
    const std::optional<fs::path> next = NextLink(path, target);
    if (!next) return {std::nullopt, path};
    if (links == maxLinks) throw IoError::From("write", target, ELOOP);
    path = *next;
  }
}

// Writes `text` to the process's own descriptor `fd` where it stands.
// Writes the pieces of `text` to `fd` as they come.
void WritePieces(int fd, const TextPieces& text, const std::string& target) {
  text([&](std::string_view piece) { WriteAll(fd, piece, target); });
}

void WriteToDescriptor(int fd, const TextPieces& text, const std::string& target) {
  if (::fcntl(fd, F_GETFD) < 0) throw IoError::From("write", target, errno);
  WritePieces(fd, text, target);
}

// Opens the existing non-regular file `target` and writes `text` to it. The
// open does not block: a FIFO without a reader is refused (ENXIO) instead of
// waiting for one; the writes then block as usual.
void WriteDirectly(const std::string& target, const TextPieces& text) {
  const int fd = RetryInterrupted([&] { return ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) {
    struct stat info {};
    if (errno == ENXIO && ::stat(target.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
      throw IoError("cannot write " + QuotedName(target) + ": it is a FIFO that no process reads");
    throw IoError::From("write", target, errno);
  }
  FdCloser closer{fd};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw IoError::From("write", target, errno);
  WritePieces(fd, text, target);
  closer.fd = -1;
  if (::close(fd) != 0) throw IoError::From("write", target, errno);
}

// Gives the temporary file the name `path`: replacing what is there when
// `replace`, else only when the name is free, refused as RefuseToReplace
// does otherwise.
void PutInPlace(const std::string& path, const std::string& target, bool replace) {
  if (replace) {
    if (std::rename(temporaryPath, path.c_str()) != 0) throw IoError::From("write", target, errno);
    temporaryExists = 0;
    return;
  }
  if (::renameat2(AT_FDCWD, temporaryPath, AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    temporaryExists = 0;
    return;
  }
  if (errno == EEXIST) throw ExistsAlready(target);
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw IoError::From("write", target, errno);
  // A file system that cannot rename without replacing: a second name for
  // the file, which link makes only where none exists, then the first
  // name removed.
  if (::link(temporaryPath, path.c_str()) != 0) {
    if (errno == EEXIST) throw ExistsAlready(target);
    throw IoError::From("write", target, errno);
  }
  ::unlink(temporaryPath);
  temporaryExists = 0;
}

// Writes `text` to a temporary file beside `path` and puts it into place.
// Messages name `target`, the output as the user gave it.
void ReplaceWhole(const std::string& path, const std::string& target, const TextPieces& text, bool replace) {
  const fs::path targetPath(path);
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  const std::string pattern = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
  if (pattern.size() >= sizeof temporaryPath) throw IoError::From("create", target, ENAMETOOLONG);

  const std::lock_guard one(replacingWrite);
  SignalsRemoveTemporary signals;  // blocked until the file exists and its name is known
  std::memcpy(temporaryPath, pattern.c_str(), pattern.size() + 1);
  const int fd = mkostemp(temporaryPath, O_CLOEXEC);
  if (fd < 0) throw IoError::From("create", target, errno);
  temporaryExists = 1;
  FdCloser closer{fd};
  signals.Unblock();

  // mkstemp makes the file private; give it the mode of the file it replaces,
  // so that a private file stays private, or else that of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat replaced {};
  const mode_t mode =
      ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) ? replaced.st_mode & 07777 : 0666 & ~mask;
  if (fchmod(fd, mode) != 0) throw IoError::From("write", target, errno);
  WritePieces(fd, text, target);
  // EINVAL: the file system has nothing to flush to (it keeps files in memory).
  if (fsync(fd) != 0 && errno != EINVAL) throw IoError::From("write", target, errno);
  closer.fd = -1;
  if (::close(fd) != 0) throw IoError::From("write", target, errno);
  if (beforePutInPlace) beforePutInPlace();
  signals.Block();
  PutInPlace(path, target, replace);
}

}  // namespace

void WriteOutput(const std::string& target, std::string_view text, std::ostream& standardOutput, bool replace) {
  WriteOutput(
      target, [text](const PutPiece& put) { put(text); }, standardOutput, replace);
}

void WriteOutput(const std::string& target, const TextPieces& text, std::ostream& standardOutput, bool replace) {
  if (target == standardOutputName) {
    text([&](std::string_view piece) {
      standardOutput.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    standardOutput.flush();
    if (!standardOutput) throw IoError("cannot write standard output");
    return;
  }
  const LinkEnd end = FollowLinks(target);
  if (end.descriptor) {
    standardOutput.flush();
    WriteToDescriptor(*end.descriptor, text, target);
    return;
  }
  // stat follows every link, so the kind of file is asked of the target itself.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    WriteDirectly(target, text);
    return;
  }
  ReplaceWhole(end.path.string(), target, text, replace);
}

bool IsStream(const std::string& target) {
  if (target == standardOutputName || FollowLinks(target).descriptor) return true;
  struct stat info {};
  return ::stat(target.c_str(), &info) == 0 &&
         (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool GoesToStandardOutput(const std::string& target) {
  return target == standardOutputName || FollowLinks(target).descriptor == STDOUT_FILENO;
}

bool IsExistingRegularFile(const std::string& target) {
  if (IsStream(target)) return false;
  struct stat info {};
  return ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void RefuseToReplace(const std::string& target, bool force) {
  if (!force && IsExistingRegularFile(target)) throw ExistsAlready(target);
}

void CheckCanCreate(const std::string& target) {
  if (IsStream(target)) return;
  const fs::path parent = fs::path(target).parent_path();
  const std::string folder = parent.empty() ? "." : parent.string();
  struct stat info {};
  int problem = 0;
  if (::stat(folder.c_str(), &info) != 0)
    problem = errno;
  else if (!S_ISDIR(info.st_mode))
    problem = ENOTDIR;
  else if (::access(folder.c_str(), W_OK | X_OK) != 0)
    problem = errno;
  if (problem != 0) throw IoError::From("create", target, problem);
}

bool SameOutput(const std::string& a, const std::string& b) {
  if (GoesToStandardOutput(a) || GoesToStandardOutput(b)) return GoesToStandardOutput(a) && GoesToStandardOutput(b);
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  // Names still to be made: the same where their folders, links followed,
  // and their last parts are.
  const auto resolved = [&error](const std::string& name) {
    const fs::path absolute = fs::absolute(name, error);
    return error ? fs::path(name).lexically_normal() : fs::weakly_canonical(absolute, error);
  };
  const fs::path first = resolved(a);
  const fs::path second = resolved(b);
  return first == second;
}

void SetBeforePutInPlace(std::function<void()> hook) { beforePutInPlace = std::move(hook); }
