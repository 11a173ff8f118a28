// Writing an output file whole: a temporary file beside it, renamed into
// place.
#include "FileOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Errors.h"

namespace fs = std::filesystem;

void WriteReplacing(const std::string& target, std::string_view text) {
  const fs::path targetPath(target);
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw IoError::From("create", target, errno);

  struct Cleanup {
    const std::string& path;
    int fd;
    bool renamed = false;
    ~Cleanup() {
      if (fd >= 0) close(fd);
      if (!renamed) unlink(path.c_str());
    }
  } cleanup{temporary, fd};

  // mkstemp makes the file private; give it the mode of any newly created file.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) throw IoError::From("write", target, errno);
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw IoError::From("write", target, errno);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  // EINVAL: the file system has nothing to flush to (it keeps files in memory).
  if (fsync(fd) != 0 && errno != EINVAL) throw IoError::From("write", target, errno);
  cleanup.fd = -1;
  if (close(fd) != 0) throw IoError::From("write", target, errno);
  if (std::rename(temporary.c_str(), target.c_str()) != 0) throw IoError::From("write", target, errno);
  cleanup.renamed = true;
}
