# Run by CPack on its staging tree before it builds the Debian package:
# compresses the man pages and the changelog with gzip -9n (no name, no time
# stamp, so that the package is the same on every build), as Debian wants
# them; drops the compiler's notes from the programs, which CPack strips of
# their symbols only; and adds the package's lintian overrides.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]"
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
if(NOT pages)
  message(FATAL_ERROR "no man page or changelog in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed: ${result}")
  endif()
endforeach()
file(GLOB share LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/share")
file(MAKE_DIRECTORY "${share}/lintian/overrides")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "${share}/lintian/overrides/${CPACK_PACKAGE_NAME}"
     ONLY_IF_DIFFERENT)

file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*" "${CPACK_TEMPORARY_DIRECTORY}/*/libexec/*/*")
foreach(program ${programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed: ${result}")
  endif()
endforeach()
