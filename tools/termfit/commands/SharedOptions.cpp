// The options that several commands share.
#include "SharedOptions.h"

#include "DayJobs.h"
#include "termdata/TermData.h"

OptionSpec DataOption() {
  return Valued("--data", ValueKind::Path, "FILE",
                "the term data file, or a folder holding termdata.txt (default termdata.txt)")
      .Fallback(dataFileName);
}

OptionSpec VerboseOption() { return Flag("--verbose", "the window's console record on standard error"); }

OptionSpec JobsOption(std::string_view help) {
  return Valued("--jobs", ValueKind::Whole, "N", help).Range(1, static_cast<int>(maxJobs));
}

unsigned JobsOf(const ParsedArgs& parsed) {
  return parsed.Has("--jobs") ? static_cast<unsigned>(*parsed.Get<int>("--jobs")) : DefaultJobs();
}
