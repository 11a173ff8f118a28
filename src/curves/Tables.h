#pragma once
// What the tables of the curve models and the series share: each entry
// stands at the index of its enum value (`key`), and is found by its name.
// No Qt.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// True when each entry of `table` stands at the index its `key` gives.
template <class Entry, class Key>
constexpr bool InOrder(std::span<const Entry> table, Key Entry::*key) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].*key) != i) return false;
  return true;
}

// The `key` of the entry of `table` whose `name` is `name`; nothing when
// none is.
template <class Entry, class Key>
std::optional<Key> KeyNamed(std::span<const Entry> table, Key Entry::*key, std::string_view name) {
  for (const Entry& entry : table)
    if (name == entry.name) return entry.*key;
  return std::nullopt;
}
