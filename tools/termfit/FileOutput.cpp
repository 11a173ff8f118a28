// Output files of the termfit commands: replaced whole through a temporary
// file when they are regular files, written directly when they are not.
#include "FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Errors.h"
#include "platform/SystemCall.h"

namespace fs = std::filesystem;

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int maxLinks = 40;

// Closes a file descriptor when it goes out of scope, unless it was released.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes all of `text` to `fd`. Throws IoError ("cannot write") naming `target`.
void WriteAll(int fd, std::string_view text, const std::string& target) {
  while (!text.empty()) {
    const ssize_t written = RetryInterrupted([&] { return ::write(fd, text.data(), text.size()); });
    if (written < 0) throw IoError::From("write", target, errno);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The path that `target` leads to through symbolic links, each relative link
// taken from the folder of the link; `target` itself when it is no link. The
// last path need not exist (a link to a file still to be made).
std::string FollowLinks(const std::string& target) {
  fs::path path(target);
  for (int links = 0;; ++links) {
    std::error_code error;  // a path that cannot be looked at is no link
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path.string();
    if (links == maxLinks) throw IoError::From("write", target, ELOOP);
    const fs::path next = fs::read_symlink(path, error);
    if (error) throw IoError::From("write", target, error.value());
    path = path.parent_path() / next;  // an absolute link replaces the whole path
  }
}

// Opens the existing non-regular file `target` and writes `text` to it. The
// open does not block: a FIFO without a reader is refused (ENXIO) instead of
// waiting for one; the writes then block as usual.
void WriteDirectly(const std::string& target, std::string_view text) {
  const int fd = RetryInterrupted([&] { return ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) {
    struct stat info {};
    if (errno == ENXIO && ::stat(target.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
      throw IoError("cannot write \"" + target + "\": it is a FIFO that no process reads");
    throw IoError::From("write", target, errno);
  }
  FdCloser closer{fd};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw IoError::From("write", target, errno);
  WriteAll(fd, text, target);
  closer.fd = -1;
  if (::close(fd) != 0) throw IoError::From("write", target, errno);
}

// Writes `text` to a temporary file beside `path` and renames it over
// `path`. Messages name `target`, the output as the user gave it.
void ReplaceWhole(const std::string& path, const std::string& target, std::string_view text) {
  const fs::path targetPath(path);
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw IoError::From("create", target, errno);

  struct Cleanup {
    const std::string& path;
    int fd;
    bool renamed = false;
    ~Cleanup() {
      if (fd >= 0) ::close(fd);
      if (!renamed) ::unlink(path.c_str());
    }
  } cleanup{temporary, fd};

  // mkstemp makes the file private; give it the mode of the file it replaces,
  // so that a private file stays private, or else that of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat replaced {};
  const mode_t mode =
      ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) ? replaced.st_mode & 07777 : 0666 & ~mask;
  if (fchmod(fd, mode) != 0) throw IoError::From("write", target, errno);
  WriteAll(fd, text, target);
  // EINVAL: the file system has nothing to flush to (it keeps files in memory).
  if (fsync(fd) != 0 && errno != EINVAL) throw IoError::From("write", target, errno);
  cleanup.fd = -1;
  if (::close(fd) != 0) throw IoError::From("write", target, errno);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw IoError::From("write", target, errno);
  cleanup.renamed = true;
}

}  // namespace

void WriteOutput(const std::string& target, std::string_view text, std::ostream& standardOutput) {
  if (target == standardOutputName) {
    standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
    standardOutput.flush();
    if (!standardOutput) throw IoError("cannot write standard output");
    return;
  }
  // stat follows every link, also those of /proc that name no path (a pipe
  // behind /dev/stdout), so the kind of file is asked of the target itself.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    WriteDirectly(target, text);
    return;
  }
  ReplaceWhole(FollowLinks(target), target, text);
}

bool IsStream(const std::string& target) {
  struct stat info {};
  if (target == standardOutputName) return true;
  return ::stat(target.c_str(), &info) == 0 &&
         (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

void RefuseToReplace(const std::string& target, bool force) {
  struct stat info {};
  if (!force && target != standardOutputName && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    throw IoError("\"" + target + "\" exists already; give --force to replace it");
}
