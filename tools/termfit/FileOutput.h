#pragma once
// Output files of the termfit commands, written whole or not at all.
#include <string>
#include <string_view>

// Writes `text` to a temporary file beside `target` and renames it into
// place, so `target` is either left as it was or replaced whole; the new file
// gets the mode of any newly created file. The temporary file is removed on
// any error. Throws IoError naming `target` when the temporary file cannot be
// created ("cannot create") or written, flushed or renamed ("cannot write").
void WriteReplacing(const std::string& target, std::string_view text);

// The one rule for outputs that exist already, of every command that writes
// a file: without `force` (its --force option) an existing `target` (a file,
// a link, even a dangling one, or anything else) is left alone. Throws
// IoError '"<target>" exists already; give --force to replace it' then.
void RefuseToReplace(const std::string& target, bool force);
