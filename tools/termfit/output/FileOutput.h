#pragma once
// Output files of the termfit commands: a regular file is written whole or
// not at all, also when a signal ends the program or another writer makes
// the name meanwhile; anything else (a device, a FIFO, standard output, a
// descriptor named /dev/fd/N) directly.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// The name of an output that means the command's standard output.
inline constexpr std::string_view standardOutputName = "-";

// Writes `text` as the output `target` of a command:
// - "-" (standardOutputName): on `standardOutput`, which is flushed;
// - a name of one of the process's descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N), also through links: on that descriptor as
//   it stands, after `standardOutput` is flushed, so that "--out /dev/stdout"
//   appends to a "termfit ... >> log" as "--out -" does and replaces nothing;
// - any other symbolic link is followed, and what it leads to is written as
//   below; the link itself stays;
// - a target that exists and is not a regular file (a device, a FIFO) is
//   opened without blocking and written directly, without a temporary file;
//   a FIFO that no process reads is refused at once;
// - a regular file, or a name that does not exist yet, is written to a
//   temporary file beside it that is put into place at the end, so it is
//   either left as it was or replaced whole; the new file keeps the mode of
//   the file it replaces, or gets that of any newly created file when there
//   was none. Without `replace` the last step refuses a name that exists by
//   then, made by another writer since RefuseToReplace looked. The temporary
//   file is removed on any error, and when SIGINT, SIGTERM or SIGHUP arrives
//   while it exists: the signal then ends the program as it would have
//   (a signal that was ignored stays ignored). One such write at a time in
//   a process: others wait for it.
// Throws IoError naming `target` when the temporary file cannot be created
// ("cannot create"), or the output cannot be opened, written, flushed or put
// into place ("cannot write"); for standard output the message is "cannot
// write standard output"; and the error of RefuseToReplace when the name
// exists by the last step.
void WriteOutput(const std::string& target, std::string_view text, std::ostream& standardOutput, bool replace);

// Takes the next piece of a text.
using PutPiece = std::function<void(std::string_view piece)>;
// A text made piece by piece: called once, it hands each piece in order to
// the function it is given.
using TextPieces = std::function<void(const PutPiece& put)>;

// WriteOutput of the text that `text` makes, each piece written as it
// comes, so that the whole text is never held; a regular file is replaced
// whole or left as it was as above, also when `text` throws.
void WriteOutput(const std::string& target, const TextPieces& text, std::ostream& standardOutput, bool replace);

// True when the output `target` is a stream rather than a file: standard
// output ("-"), a descriptor's name (as WriteOutput knows them), or an
// existing device, FIFO or socket, links followed.
bool IsStream(const std::string& target);

// True when the output `target` goes to standard output: "-", or a name of
// descriptor 1 such as /dev/stdout.
bool GoesToStandardOutput(const std::string& target);

// True when the output `target` is an existing regular file, also one
// reached through a symbolic link, and no stream (IsStream): an output that
// RefuseToReplace leaves alone without --force.
bool IsExistingRegularFile(const std::string& target);

// The one rule for outputs that exist already, of every command that writes
// a file: without `force` (its --force option) an existing regular file,
// also one reached through a symbolic link, is left alone; streams
// (IsStream) and names still to be made are written without it. Throws
// IoError '"<target>" exists already; give --force to replace it' then.
void RefuseToReplace(const std::string& target, bool force);

// Checks, before anything is written, that the output `target` can be
// made: a stream (IsStream) can; a file only in an existing folder that the
// caller may write. Throws IoError 'cannot create "<target>": <reason>'
// otherwise, as WriteOutput would, so that a command with several outputs
// refuses before its first one is written.
void CheckCanCreate(const std::string& target);

// True when the outputs `a` and `b` are one: both standard output, or the
// same file (also through links, or named in two ways).
bool SameOutput(const std::string& a, const std::string& b);

// For tests: `hook` runs in each write through a temporary file once that
// file is written and closed, right before it is put into place; none runs
// when it is empty.
void SetBeforePutInPlace(std::function<void()> hook);
