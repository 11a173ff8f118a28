// The lifetime kinds by their names on the command line.
#include "Kinds.h"

#include <array>

Checked<std::vector<int>> ReadKinds(std::string_view text, bool one) {
  std::array<bool, lifeTimeKindCount> chosen{};
  std::size_t named = 0;
  for (const std::string_view name : SplitAt(text, ',')) {
    ++named;
    if (name == "all") {
      chosen.fill(true);
      named += lifeTimeKindCount;
      continue;
    }
    const int kind = KindOfName(name);
    if (kind < 0) return {std::nullopt, "unknown kind " + Quoted(name)};
    chosen[static_cast<std::size_t>(kind)] = true;
  }
  if (one && named > 1) return {std::nullopt, Quoted(text) + " names more than one kind"};
  std::vector<int> kinds;
  for (int kind = 0; kind < lifeTimeKindCount; ++kind)
    if (chosen[static_cast<std::size_t>(kind)]) kinds.push_back(kind);
  return {std::move(kinds), ""};
}

int KindOfName(std::string_view name) {
  for (int kind = 0; kind < lifeTimeKindCount; ++kind)
    if (name == kindNames[kind]) return kind;
  return -1;
}

constinit const KindOf<std::vector<int>> ValueKind::Kind{
    [](std::string_view text, int, int) { return ReadKinds(text, true); }};
constinit const KindOf<std::vector<int>> ValueKind::Kinds{
    [](std::string_view text, int, int) { return ReadKinds(text, false); }};
