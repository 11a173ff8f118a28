# Installs the build tree into a fresh prefix and checks what lands there:
# both programs, the sample data, the man pages, the icon, the licence and
# changelog, and a desktop entry whose working directory is the installed
# sample data and that names one main category.
# Run with -DBUILD_DIR=<build tree> -DPREFIX=<empty folder>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/termstructure bin/termfit share/termstructure/termdata.txt share/man/man1/termfit.1
             share/icons/hicolor/scalable/apps/termstructure.svg share/applications/termstructure.desktop
             share/man/man1/termstructure.1 share/doc/termstructure/copyright share/doc/termstructure/changelog)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/termstructure.desktop" path REGEX "^Path=")
if(NOT path STREQUAL "Path=${PREFIX}/share/termstructure")
  message(FATAL_ERROR "desktop entry has '${path}', not the installed sample data")
endif()
file(READ "${PREFIX}/share/applications/termstructure.desktop" entry)
string(REGEX MATCH "\nCategories=[^\n]*" categories "${entry}")
if(NOT categories STREQUAL "\nCategories=Office;Finance;Qt;")
  message(FATAL_ERROR "desktop entry has '${categories}', not the one main category Office")
endif()
execute_process(COMMAND "${PREFIX}/bin/termstructure" --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^termstructure ")
  message(FATAL_ERROR "installed termstructure does not run: ${result} ${version}")
endif()
execute_process(COMMAND "${PREFIX}/bin/termfit" --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^termfit ")
  message(FATAL_ERROR "installed termfit does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
