# The man pages' sources (docs/man/*.scd) feed the programs' --help too. qa98_help_source()
# writes a C++ source with the --help text of one program, made from its page at build time.
find_program(QA98_SCDOC scdoc REQUIRED)
find_program(QA98_GROFF groff REQUIRED)

# qa98_help_source(<output variable> <program> <namespace> <sections>
#                  [<entries section> <function giving one entry>])
function(qa98_help_source variable program namespace sections)
  set(page "${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd")
  set(output "${CMAKE_BINARY_DIR}/generated/${program}_help.cpp")
  # A list would be split into separate arguments on the way: "|" stands for ";".
  string(REPLACE ";" "|" sections "${sections}")
  set(entries "")
  if(ARGC GREATER 5)
    set(entries "-DENTRIES=${ARGV4}" "-DENTRY_FUNCTION=${ARGV5}")
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND "${CMAKE_COMMAND}" -DSCDOC=${QA98_SCDOC} -DGROFF=${QA98_GROFF} -DPAGE=${page}
            -DOUTPUT=${output} -DNAMESPACE=${namespace} -DPROGRAM=${program}
            "-DSECTIONS=${sections}" ${entries} -P "${PROJECT_SOURCE_DIR}/cmake/HelpText.cmake"
    DEPENDS "${page}" "${PROJECT_SOURCE_DIR}/cmake/HelpText.cmake"
    COMMENT "Writing ${program} --help from its man page"
    VERBATIM)
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()
