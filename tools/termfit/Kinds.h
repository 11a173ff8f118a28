#pragma once
// The lifetime kinds by their names on the command line, in the order of the
// window's " LifeTimes " group.
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kindNames[] = {"calibrate", "single", "uniform", "linear", "quartercircle"};

// The kinds that `name` stands for: one kind, or all five for "all" when
// `allowAll` is set; nothing for an unknown name.
std::optional<std::vector<int>> KindsOf(const std::string& name, bool allowAll);
