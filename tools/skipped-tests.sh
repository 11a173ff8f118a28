#!/bin/sh
# Lists the tests that the last ctest run in the build folder $1 (build by
# default) skipped, each with the reason it gave, from ctest's log of the
# run; nothing when none was skipped.
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
/^\[ RUN      \] / { name = $4; reason = ""; grab = 0; next }
/: Skipped$/ { grab = 1; next }
/^\[  SKIPPED \] / {
  if (name != "" && $4 == name) lines[++n] = name ": " (reason == "" ? "(no reason given)" : reason)
  name = ""; grab = 0; next
}
grab && !/^\[/ { reason = reason (reason == "" ? "" : " ") $0; next }
END {
  if (n == 0) exit
  print n " test" (n == 1 ? "" : "s") " skipped:"
  for (i = 1; i <= n; i++) print "  " lines[i]
}
' "$log"
