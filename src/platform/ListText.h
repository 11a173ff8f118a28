#pragma once
// A list of words for a text a reader reads. No Qt.
#include <string>
#include <string_view>
#include <vector>

// `items` joined for a text: ", " between them and `last` before the last
// one: "par, zero or discount" with " or "; "" for none.
std::string ListText(const std::vector<std::string_view>& items, std::string_view last);
