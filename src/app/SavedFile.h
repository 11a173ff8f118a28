#pragma once
// The files the windows save: written whole beside their target, which
// they then replace, so that a failed write leaves the target as it was.
#include <string>

// Writes `bytes` to `path` whole, replacing it. Throws IoError "cannot save
// <what> to "<path>": <why>" when it cannot be written.
void SaveWhole(const std::string& path, const std::string& bytes, const std::string& what);
