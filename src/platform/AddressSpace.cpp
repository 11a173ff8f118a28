// The address space left under the process's limit.
#include "AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "Errors.h"

namespace {

constexpr std::size_t megabyte = 1024 * 1024;

// The bytes the process maps now, the first field of /proc/self/statm in
// pages; nullopt when it cannot be read.
std::optional<std::size_t> MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  if (!(statm >> pages)) return std::nullopt;
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pages * static_cast<std::size_t>(pageSize > 0 ? pageSize : 4096);
}

}  // namespace

std::optional<std::size_t> AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const std::optional<std::size_t> mapped = MappedBytes();
  if (!mapped) return std::nullopt;
  const auto cap = static_cast<std::size_t>(limit.rlim_cur);
  return cap > *mapped ? cap - *mapped : 0;
}

void RequireAddressSpace(std::size_t needed, std::string_view what) {
  const std::optional<std::size_t> left = AddressSpaceLeft();
  if (!left || *left >= needed) return;
  throw PlatformError("not enough memory to " + std::string(what) + ": the address space limit (ulimit -v) leaves " +
                      std::to_string(*left / megabyte) + " MB, it needs about " +
                      std::to_string((needed + megabyte - 1) / megabyte) + " MB");
}

unsigned JobsWithin(unsigned jobs, std::size_t perJob, std::size_t reserve, std::optional<std::size_t> left) {
  if (!left || jobs <= 1) return jobs;
  const std::size_t room = *left > reserve ? (*left - reserve) / std::max<std::size_t>(perJob, 1) : 0;
  return static_cast<unsigned>(std::clamp<std::size_t>(room, 1, jobs));
}
