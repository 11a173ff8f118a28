#pragma once
// The address space a process may still take under its limit (RLIMIT_AS,
// the shell's `ulimit -v`), for work that asks for memory in ways that fail
// badly when it runs short: threads (their stacks and the allocator's
// arenas) and libraries that do not check what they allocate. No Qt.
#include <cstddef>
#include <optional>
#include <string_view>

// The bytes of address space the process may still map: the soft limit on
// it less what it maps now (/proc/self/statm), 0 when it maps more;
// nullopt when it has no limit or what it maps cannot be read.
std::optional<std::size_t> AddressSpaceLeft();

// Throws PlatformError "not enough memory to <what>: the address space
// limit (ulimit -v) leaves N MB, it needs about M MB" when a limit leaves
// less than `needed` bytes; nothing without a limit.
void RequireAddressSpace(std::size_t needed, std::string_view what);

// Of `jobs` workers needing `perJob` bytes each, as many as `left` bytes
// of address space hold beside `reserve` bytes kept for the caller, from
// 1 to `jobs`; `jobs` when `left` is nullopt (no limit).
unsigned JobsWithin(unsigned jobs, std::size_t perJob, std::size_t reserve, std::optional<std::size_t> left);
