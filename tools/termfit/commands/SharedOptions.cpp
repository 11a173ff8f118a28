// The options that several commands share.
#include "SharedOptions.h"

#include "termdata/TermData.h"

OptionSpec DataOption() {
  return Valued("--data", ValueKind::Path, "FILE",
                "the term data file, or a folder holding termdata.txt (default termdata.txt)")
      .Fallback(dataFileName);
}

OptionSpec VerboseOption() { return Flag("--verbose", "the window's console record on standard error"); }
