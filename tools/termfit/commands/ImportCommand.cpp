// `termfit import`: reads its options and writes the tables as a term data
// file (sources/Tables.h).
#include "ImportCommand.h"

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

// `termfit import` and its options.
class ImportCommand final : public Command {
 public:
  ImportCommand() : Command("import", Texts().summary, Texts().description) {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;

  const ValuedOption<std::string> out_ =
      Declare(Valued("--out", ValueKind::Path, "FILE", "the term data file to write").Required());
  const FlagOption force_ = Declare(ForceOption(out_));
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the dates before this one"));
  const OptionalOption<Date> to_ =
      Declare(Valued("--to", ValueKind::Date, "YYYY-MM-DD", "leave out the dates after this one"));
  const Operands<std::string> sources_ =
      Declare(OperandsOf("SOURCE", ValueKind::Path, Texts().operand).Required().Repeated());
};

int ImportCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const std::string target = parsed[out_];
  const bool force = parsed[force_];
  const DateSpan span = SpanOf(parsed, from_, to_);
  RefuseToReplace(target, force);
  std::vector<ImportSource> sources;
  for (const std::string& source : parsed[sources_]) sources.push_back({source, std::nullopt});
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

const ImportCommand instance;

}  // namespace

const Command& importCommand = instance;
