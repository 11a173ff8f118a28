# ts_target_warnings(<target>)
#
# Our warnings on the sources of <target> alone (PRIVATE: they do not reach
# the targets that link it, nor any code built that is not ours); with
# TS_WERROR they are errors. Every library, program, test, benchmark and fuzz
# target of ours calls it right after it is declared.
function(ts_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  # g++ 12 warns falsely about overlapping copies inside std::string at -O3
  # (string concatenation in libstdc++); the warning is fixed in g++ 13.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
