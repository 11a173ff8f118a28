#pragma once
// Output files of the termfit commands: a regular file is written whole or
// not at all, anything else (a device, a FIFO, standard output) directly.
#include <ostream>
#include <string>
#include <string_view>

// The name of an output that means the command's standard output.
inline constexpr std::string_view standardOutputName = "-";

// Writes `text` as the output `target` of a command:
// - "-" (standardOutputName): on `standardOutput`, which is flushed;
// - a symbolic link is followed, and what it leads to is written as below;
//   the link itself stays;
// - a target that exists and is not a regular file (a device, a FIFO,
//   /dev/stdout on a pipe or a terminal) is opened without blocking and
//   written directly, without a temporary file; a FIFO that no process reads
//   is refused at once;
// - a regular file, or a name that does not exist yet, is written to a
//   temporary file beside it that is renamed into place, so it is either left
//   as it was or replaced whole; the new file keeps the mode of the file it
//   replaces, or gets that of any newly created file when there was none,
//   and the temporary file is removed on any error.
// Throws IoError naming `target` when the temporary file cannot be created
// ("cannot create"), or the output cannot be opened, written, flushed or
// renamed into place ("cannot write"); for standard output the message is
// "cannot write standard output".
void WriteOutput(const std::string& target, std::string_view text, std::ostream& standardOutput);

// True when the output `target` is a stream rather than a file: standard
// output ("-"), or an existing device, FIFO or socket, links followed.
bool IsStream(const std::string& target);

// The one rule for outputs that exist already, of every command that writes
// a file: without `force` (its --force option) an existing regular file,
// also one reached through a symbolic link, is left alone; streams
// (IsStream) and names still to be made are written without it. Throws
// IoError '"<target>" exists already; give --force to replace it' then.
void RefuseToReplace(const std::string& target, bool force);
