#pragma once
// The lifetime kinds by their names on the command line (kindNames, in the
// order of the window's " LifeTimes " group), and the one reader of a list of
// kinds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "plot/PlotTexts.h"

// The kinds `text` names: names separated by commas, "all" for the five, in
// the group's order whatever the order given, each once ("uniform,single"
// gives single and uniform). With `one`, a single name only. Refused: an
// unknown name ('unknown kind "cubic"'), and with `one` a list or "all"
// ('"all" names more than one kind').
Checked<std::vector<LifeTimeKind>> ReadKinds(std::string_view text, bool one);

// The kind called `name`, or nothing when no kind is.
std::optional<LifeTimeKind> KindOfName(std::string_view name);

namespace ValueKind {
// One lifetime kind by its name, and lifetime kinds by name separated by
// commas or "all" (ReadKinds).
extern const KindOf<std::vector<LifeTimeKind>> Kind;
extern const KindOf<std::vector<LifeTimeKind>> Kinds;
}  // namespace ValueKind
