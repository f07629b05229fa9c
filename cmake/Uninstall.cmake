# cmake -DMANIFEST=build/run/make-install-manifest.txt -P Uninstall.cmake
#
# `make uninstall`: removes what the last `make install` put in place, as its manifest lists it
# (cmake/TrackedInstall.cmake): its files, then the directories it made, each only once empty.
# A manifest that names anything outside the prefix it was installed to is refused before
# anything is removed. The manifest goes when all its files are gone.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "make uninstall: nothing to remove, ${MANIFEST} does not exist: it is "
                      "written by make install and removed by make uninstall once done")
endif()

file(STRINGS "${MANIFEST}" lines)
set(destdir "")
set(prefix "")
set(files "")
set(directories "")
set(lineNumber 0)
set(problem "")
foreach(line IN LISTS lines)
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line MATCHES "^#")
    continue()
  elseif(line MATCHES "^destdir (.*)$")
    set(destdir "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^prefix (/.*)$")
    set(prefix "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^(file|directory) (/.*)$" AND prefix)
    set(kind "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(normal "${path}")
    cmake_path(NORMAL_PATH normal)
    string(REGEX REPLACE "(.)/$" "\\1" normal "${normal}")
    set(root "${destdir}${prefix}")
    string(LENGTH "${root}/" rootLength)
    string(SUBSTRING "${path}/" 0 ${rootLength} head)
    if(NOT normal STREQUAL path OR NOT head STREQUAL "${root}/" OR
       (kind STREQUAL "file" AND path STREQUAL root))
      set(problem "line ${lineNumber} names ${path}, which is not in ${root}, where the "
                  "install went")
      break()
    endif()
    if(kind STREQUAL "file")
      list(APPEND files "${path}")
    else()
      list(APPEND directories "${path}")
    endif()
  else()
    set(problem "line ${lineNumber} is not one make install writes: ${line}")
    break()
  endif()
endforeach()
if(NOT problem AND NOT prefix)
  set(problem "it names no prefix")
endif()
if(problem)
  string(JOIN "" problem ${problem})
  message(FATAL_ERROR "make uninstall: ${MANIFEST} cannot be trusted, ${problem}. Nothing was "
                      "removed; remove what is left of that install by hand.")
endif()
# The files are where they were put; a DESTDIR given now must be the one they were put under.
if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
  get_filename_component(given "$ENV{DESTDIR}" ABSOLUTE)
  string(REGEX REPLACE "/+$" "" given "${given}")
  if(NOT given STREQUAL destdir)
    set(where "without DESTDIR")
    if(destdir)
      set(where "with DESTDIR=${destdir}")
    endif()
    message(FATAL_ERROR "make uninstall: the last make install put its files in "
                        "${destdir}${prefix}, ${where}, not with DESTDIR=$ENV{DESTDIR}; nothing "
                        "was removed. Run make uninstall without DESTDIR: it removes them where "
                        "they are.")
  endif()
endif()

set(kept "")
set(stuck "")
foreach(file IN LISTS files)
  if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
    list(APPEND kept "${file} (now a directory)")
  elseif(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      list(APPEND stuck "${file}")
    endif()
  endif()
endforeach()
# Kept whole, the manifest lets a second make uninstall (as a user who may) finish the work.
if(stuck)
  list(JOIN stuck "\n  " stuck)
  message(FATAL_ERROR "make uninstall could not remove:\n  ${stuck}\nRun it again as the user "
                      "who may remove them (sudo make uninstall for a system prefix); "
                      "${MANIFEST} still lists all that is left.")
endif()
# Deepest first, so that a directory empties before the one above it; rmdir leaves any that
# holds something qa98 did not put there.
list(REMOVE_DUPLICATES directories)
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
  if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
    execute_process(COMMAND rmdir -- "${directory}" RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      list(APPEND kept "${directory} (it holds files make install did not put there)")
    endif()
  endif()
endforeach()

if(kept)
  list(JOIN kept "\n  " kept)
  message(STATUS "make uninstall left:\n  ${kept}")
endif()
file(REMOVE "${MANIFEST}")
message(STATUS "Removed what make install had put in ${destdir}${prefix}")
