# ts_target_headers(<target> [FLAT] [HEADERS <header>...])
#
# Gives the library <target> an include folder of its own in the build tree,
# ${CMAKE_BINARY_DIR}/include/<target>, and exports that folder alone (PUBLIC,
# or INTERFACE for a header-only library). The folder holds one symbolic link
# named after the library's source folder, include/lifetime/lifetime -> src/lifetime,
# so that the sources keep including "lifetime/Fit.h". A target reaches the
# headers of src/lifetime only when it links ts::lifetime, directly or through a
# PUBLIC dependency; an include of a library it does not link fails to compile.
#
# With HEADERS, the folder named after the source folder is a real one with a
# link to each header listed: for a source folder shared by several libraries
# (src/platform, src/termdata) each library hands out only its own headers,
# and a header added there is reached once it is listed with its library.
# FLAT (with HEADERS) puts the links in the include folder itself, for the
# headers that are included by their names alone ("PlainReader.h").
#
# Links, because they keep the one file in src/ that everyone edits, and the
# compiler, the dependency scanner and the debugger follow them to it; moving
# each library's headers into an include/<folder> subfolder would move every
# header, and copies in the build tree would go stale and catch edits. The
# links are made when configuring; the build itself does nothing for them.
function(ts_target_headers target)
  cmake_parse_arguments(H "FLAT" "" "HEADERS" ${ARGN})
  if(H_FLAT AND NOT H_HEADERS)
    message(FATAL_ERROR "ts_target_headers(${target}): FLAT needs the HEADERS it links")
  endif()
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  # Made afresh each time, so that a header taken off the list loses its link
  # (removing a folder of links removes the links, never what they point to).
  file(REMOVE_RECURSE "${root}")
  if(H_HEADERS)
    set(links "${root}/${folder}")
    if(H_FLAT)
      set(links "${root}")
    endif()
    file(MAKE_DIRECTORY "${links}")
    foreach(header IN LISTS H_HEADERS)
      if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
        message(FATAL_ERROR "ts_target_headers(${target}): no header ${CMAKE_CURRENT_SOURCE_DIR}/${header}")
      endif()
      file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${links}/${header}" SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
