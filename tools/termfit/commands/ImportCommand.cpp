// `termfit import`: reads its options and writes the tables as a term data
// file (sources/Tables.h).
#include "ImportCommand.h"

#include <unistd.h>

#include "FileOutput.h"
#include "sources/DataSource.h"
#include "sources/Tables.h"

namespace {

// The texts of the help, from those of the sources.
struct ImportTexts {
  std::string tablesOf = EachSource([](const DataSource& s) { return s.TablesName(); }, " or ");
  std::string summary = "build a term data file from " + tablesOf + " tables";
  std::string description = "Builds a term data file from " +
                            EachSource([](const DataSource& s) { return s.Help().tables; }, ", and from ") +
                            ", combined by date.";
  std::string operand = "the " + tablesOf + " tables to read";
};

const ImportTexts& Texts() {
  static const ImportTexts texts;
  return texts;
}

}  // namespace

const CommandSpec importCommand = {
    "import",
    Texts().summary,
    Texts().description,
    {
        Valued("--out", ValueKind::Path, "FILE", "the term data file to write").Required(),
        ForceOption(),
        Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the dates before this one"),
        Valued("--to", ValueKind::Date, "YYYY-MM-DD", "leave out the dates after this one"),
    },
    Operands("SOURCE", ValueKind::Path, Texts().operand).Required().Repeated(),
    "",
};

namespace {

int ImportBody(const ParsedArgs& parsed, const CommandStreams& streams) {
  const std::string target = *parsed.Get<std::string>("--out");
  const bool force = parsed.Has("--force");
  const DateSpan span = SpanOf(parsed);
  RefuseToReplace(target, force);
  std::vector<ImportSource> sources;
  for (const std::string& source : parsed.Operands<std::string>()) sources.push_back({source, std::nullopt});
  const TableImport read(sources, span);
  // The file is written as it is made, never held whole.
  WriteOutput(
      target, [&](const PutPiece& put) { read.Put(put); }, streams.out, force);
  const TermDataImport imported = read.Imported();
  // The summary stays off standard output when the file itself goes there.
  (GoesToStandardOutput(target) ? streams.err : streams.out) << imported.Summary(target) << '\n';
  for (const std::string& note : imported.notes) streams.err << "termfit import: " << note << '\n';
  return exitOk;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunImport(args, {STDIN_FILENO, out, err});
}

int RunImport(const std::vector<std::string>& args, const CommandStreams& streams) {
  return RunDeclared(importCommand, ImportBody, args, streams);
}
