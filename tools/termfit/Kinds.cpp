// The lifetime kinds by their command-line names.
#include "Kinds.h"

std::optional<std::vector<int>> KindsOf(const std::string& name, bool allowAll) {
  if (allowAll && name == "all") return std::vector<int>{0, 1, 2, 3, 4};
  for (int kind = 0; kind < 5; ++kind)
    if (name == kindNames[kind]) return std::vector<int>{kind};
  return std::nullopt;
}
