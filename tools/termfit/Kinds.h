#pragma once
// The lifetime kinds by their names on the command line, in the order of the
// window's " LifeTimes " group, and the one check of a --kind option.
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "state/AppState.h"

inline constexpr const char* kindNames[lifeTimeKindCount] = {"calibrate", "single", "uniform", "linear",
                                                             "quartercircle"};

// The kinds the option --kind of `parsed` names: "single" when it is not
// given, one kind by its name, or all five in the group's order for "all"
// when `allowAll` is set. Refused: any other name ("unknown kind \"cubic\"").
Checked<std::vector<int>> ParseKinds(const ParsedArgs& parsed, bool allowAll);

// The kind called `name`, or -1 when no kind is.
int KindOfName(std::string_view name);
