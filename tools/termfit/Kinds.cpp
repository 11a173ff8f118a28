// The lifetime kinds by their names on the command line.
#include "Kinds.h"

#include <numeric>

Checked<std::vector<int>> ParseKinds(const ParsedArgs& parsed, bool allowAll) {
  const std::string name = parsed.Has("--kind") ? parsed.Value("--kind") : "single";
  if (allowAll && name == "all") {
    std::vector<int> all(lifeTimeKindCount);
    std::iota(all.begin(), all.end(), 0);
    return {all, ""};
  }
  const int kind = KindOfName(name);
  if (kind < 0) return {std::nullopt, "unknown kind " + Quoted(name)};
  return {std::vector<int>{kind}, ""};
}

int KindOfName(std::string_view name) {
  for (int kind = 0; kind < lifeTimeKindCount; ++kind)
    if (name == kindNames[kind]) return kind;
  return -1;
}
