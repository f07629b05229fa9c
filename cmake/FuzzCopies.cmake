# The fuzzers must see the code they drive: libFuzzer steers by the coverage of what it runs,
# and only code compiled with -fsanitize=fuzzer-no-link reports any. The test binaries are
# built from the plain libraries; the fuzzers link copies of them, compiled from the same
# sources with that instrumentation, as extra targets of the same build.
#
# qa98_fuzz_copy(LIBRARY) makes LIBRARY_fuzz: LIBRARY's sources, include directories and
# definitions, linked to the copies of the project's libraries it links (call it for each
# library after those it links) and to the same outside libraries. Does nothing unless
# QA98_FUZZ is on.
function(qa98_fuzz_copy library)
  if(NOT QA98_FUZZ)
    return()
  endif()
  get_target_property(sources ${library} SOURCES)
  get_target_property(directory ${library} SOURCE_DIR)
  set(absolute "")
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE "${source}")
      list(APPEND absolute "${source}")
    else()
      list(APPEND absolute "${directory}/${source}")
    endif()
  endforeach()
  set(copy ${library}_fuzz)
  add_library(${copy} STATIC ${absolute})
  # Optimised as libFuzzer advises: the fuzzers run many more inputs a second.
  target_compile_options(${copy} PRIVATE -fsanitize=fuzzer-no-link -O1)
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                   INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(links ${library} LINK_LIBRARIES)
  if(links)
    foreach(link IN LISTS links)
      if(TARGET ${link}_fuzz)
        target_link_libraries(${copy} PUBLIC ${link}_fuzz)
      else()
        target_link_libraries(${copy} PUBLIC ${link})
      endif()
    endforeach()
  endif()
endfunction()
