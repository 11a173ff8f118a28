// The lifetime kinds by their names on the command line.
#include "Kinds.h"

#include <array>

// Marks the kinds named in a list, then reads the marks out in the order of lifeTimeKinds, which
// drops repeats and the order typed. The two ValueKind readers share it and differ only in `one`.
// An unknown name returns at once, so it is reported before the count of names is looked at.
Checked<std::vector<LifeTimeKind>> ReadKinds(std::string_view text, bool one) {
  std::array<bool, lifeTimeKindCount> chosen{};
  std::size_t named = 0;
  for (const std::string_view name : SplitAt(text, ',')) {
    ++named;
    if (name == "all") {
      chosen.fill(true);
      // "all" counts as itself and the five kinds, 1 + 5 = 6, so with `one` the test after the
      // loop refuses it although it is a single name.
      named += lifeTimeKindCount;
      continue;
    }
    const std::optional<LifeTimeKind> kind = KindOfName(name);
    if (!kind) return {std::nullopt, "unknown kind " + Quoted(name)};
    chosen[static_cast<std::size_t>(*kind)] = true;
  }
  if (one && named > 1) return {std::nullopt, Quoted(text) + " names more than one kind"};
  std::vector<LifeTimeKind> kinds;
  for (const LifeTimeKind kind : lifeTimeKinds)
    if (chosen[static_cast<std::size_t>(kind)]) kinds.push_back(kind);
  return {std::move(kinds), ""};
}

std::optional<LifeTimeKind> KindOfName(std::string_view name) {
  for (const LifeTimeKind kind : lifeTimeKinds)
    if (name == kindNames[kind]) return kind;
  return std::nullopt;
}

constinit const KindOf<std::vector<LifeTimeKind>> ValueKind::Kind{
    [](std::string_view text, int, int) { return ReadKinds(text, true); }};
constinit const KindOf<std::vector<LifeTimeKind>> ValueKind::Kinds{
    [](std::string_view text, int, int) { return ReadKinds(text, false); }};
