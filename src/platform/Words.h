#pragma once
// Small pieces of text that messages and readers of tables share: a count
// with its noun, and the fields of a line. No Qt.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// `count` and the noun, singular for 1: CountOf(1, "date") is "1 date",
// CountOf(2, "date") "2 dates".
std::string CountOf(std::size_t count, std::string_view noun);

// The fields of `line` cut at each `separator`, as views into `line`: one
// more than the separators, empty fields kept ("a,,b" gives "a", "", "b").
std::vector<std::string_view> SplitAt(std::string_view line, char separator);
