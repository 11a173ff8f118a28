// The lifetime kinds by their names on the command line.
#include "Kinds.h"

Checked<std::vector<int>> ParseKinds(const ParsedArgs& parsed, bool allowAll) {
  const std::string name = parsed.Has("--kind") ? parsed.Value("--kind") : "single";
  if (allowAll && name == "all") return {std::vector<int>{0, 1, 2, 3, 4}, ""};
  const int kind = KindOfName(name);
  if (kind < 0) return {std::nullopt, "unknown kind " + Quoted(name)};
  return {std::vector<int>{kind}, ""};
}

int KindOfName(std::string_view name) {
  for (int kind = 0; kind < 5; ++kind)
    if (name == kindNames[kind]) return kind;
  return -1;
}
