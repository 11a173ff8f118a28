#pragma once
// FRED's table of the shared data as `termfit import` makes it a term data
// file, made once for a run of the benchmarks that read it, in a folder of
// its own.
#include <filesystem>
#include <string>

#include "Programs.h"

// FRED's table of the Treasury yields, as FRED gives it.
inline const std::string fredTable = std::string(TS_SHARED_DATA_DIR) + "/fred-treasury-daily.tsv";

// The term data file that termfit import makes of FRED's table, made once
// for the run; "" when it cannot be made.
inline const std::string& FredImport() {
  static const TempFolder folder;
  static const std::string path = [] {
    const std::string out = (folder.path / "fred.txt").string();
    return RunProgram({TS_TERMFIT, "import", "--force", "--out", out, fredTable}).ok ? out : std::string();
  }();
  return path;
}
