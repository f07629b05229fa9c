# [DESTDIR=…] cmake -DBUILD_DIR=build/run -DMANIFEST=… -DPREFIX=… -DWORKING_DIR=… \
#       -P TrackedInstall.cmake
#
# `make install`: installs the build under DESTDIR + PREFIX and keeps its own record of what it
# put in place, MANIFEST, for `make uninstall` (cmake/Uninstall.cmake).
# CPack rewrites the install_manifest.txt of cmake --install on every package, so that one tells
# nothing of the last install.
#
# The build is first installed into a staging folder of the build directory (a failure there
# puts nothing in place); then each file is copied to its place, recorded in the manifest before
# it is renamed over its target, so that the files of an install that fails half way are
# recorded too. Directories are recorded when the install made them.
cmake_minimum_required(VERSION 3.25)

get_filename_component(manifest "${MANIFEST}" ABSOLUTE BASE_DIR "${WORKING_DIR}")
get_filename_component(build "${BUILD_DIR}" ABSOLUTE BASE_DIR "${WORKING_DIR}")
set(stage "${build}/make-install-stage")

# A relative PREFIX or DESTDIR is taken from where make was started.
get_filename_component(prefix "${PREFIX}" ABSOLUTE BASE_DIR "${WORKING_DIR}")
set(destdir "$ENV{DESTDIR}")
if(destdir)
  get_filename_component(destdir "${destdir}" ABSOLUTE BASE_DIR "${WORKING_DIR}")
  string(REGEX REPLACE "/+$" "" destdir "${destdir}")
endif()
set(root "${destdir}${prefix}")
# The manifest holds one path a line, and CMake lists are split at ";".
if("${root}" MATCHES "[;\n]")
  message(FATAL_ERROR "make install: PREFIX and DESTDIR cannot hold \";\" or a line break "
                      "(${root}); choose another")
endif()

file(REMOVE_RECURSE "${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${stage}"
                        "${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "${output}\nmake install: installing the build failed (above); nothing "
                      "was put in ${root}")
endif()

file(GLOB_RECURSE everything LIST_DIRECTORIES false "${stage}/*")
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}${prefix}" "${stage}${prefix}/*")
list(LENGTH everything everythingCount)
list(LENGTH staged stagedCount)
if(NOT everythingCount EQUAL stagedCount)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "make install: the build installs files outside ${prefix}; nothing was "
                      "put in place")
endif()
list(SORT staged)

file(WRITE "${manifest}.part"
     "# What the last make install put in place, for make uninstall (cmake/Uninstall.cmake).\n"
     "destdir ${destdir}\nprefix ${prefix}\n")
file(RENAME "${manifest}.part" "${manifest}")

set(placed 0)
macro(stop reason)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "make install stopped: ${reason}\nThe ${placed} files and directories it "
                      "put in place are listed in ${manifest}: make uninstall removes them.")
endmacro()

# What leads to the root is outside the prefix: made if need be, but not the install's to remove.
get_filename_component(aboveRoot "${root}" DIRECTORY)
execute_process(COMMAND mkdir -p -- "${aboveRoot}" ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  stop("cannot make the directory ${aboveRoot}: ${error}")
endif()

foreach(file IN LISTS staged)
  set(target "${root}/${file}")
  # The directories from the root down to the file's, each made and recorded if missing.
  set(missing "")
  get_filename_component(directory "${target}" DIRECTORY)
  while(NOT IS_DIRECTORY "${directory}")
    list(PREPEND missing "${directory}")
    if(directory STREQUAL root)
      break()
    endif()
    get_filename_component(directory "${directory}" DIRECTORY)
  endwhile()
  foreach(directory IN LISTS missing)
    if(EXISTS "${directory}" OR IS_SYMLINK "${directory}")
      stop("${directory} is in the way of a directory of the install")
    endif()
    execute_process(COMMAND mkdir -- "${directory}" ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      stop("cannot make the directory ${directory}: ${error}")
    endif()
    file(APPEND "${manifest}" "directory ${directory}\n")
    math(EXPR placed "${placed} + 1")
  endforeach()

  if(IS_DIRECTORY "${target}")
    stop("${target} is a directory where the install puts a file")
  endif()
  message(STATUS "Installing: ${target}")
  set(incoming "${target}.qa98-new")
  file(COPY_FILE "${stage}${prefix}/${file}" "${incoming}" RESULT status)
  if(NOT status EQUAL 0)
    file(REMOVE "${incoming}")
    stop("cannot write ${target}: ${status}")
  endif()
  file(APPEND "${manifest}" "file ${target}\n")
  math(EXPR placed "${placed} + 1")
  file(RENAME "${incoming}" "${target}" RESULT status)
  if(NOT status EQUAL 0)
    file(REMOVE "${incoming}")
    stop("cannot write ${target}: ${status}")
  endif()
endforeach()

file(REMOVE_RECURSE "${stage}")
message(STATUS "Installed ${stagedCount} files under ${root}; make uninstall removes them")
