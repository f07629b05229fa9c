# cmake -DSCDOC=… -DGROFF=… -DPAGE=page.1.scd -DOUTPUT=help.cpp -DNAMESPACE=ns \
#       -DSECTIONS="A|B" [-DENTRIES=SECTION -DENTRY_FUNCTION=name -DPROGRAM=name] \
#       -P HelpText.cmake
#
# A program's --help text from the source of its own man page, so that the two never disagree:
# the page is made with scdoc and formatted by groff for an 80-column terminal, the SECTIONS named are kept (indented less than man
# indents them), and written into OUTPUT as `const char* helpText()` in NAMESPACE. With ENTRIES,
# each entry of that section (a line of its own, then its indented text) is also given alone by
# `const char* ENTRY_FUNCTION(std::string_view firstWord)`, for `COMMAND --help`.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" SECTIONS "${SECTIONS}")

execute_process(COMMAND "${SCDOC}" INPUT_FILE "${PAGE}" OUTPUT_FILE "${OUTPUT}.1"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${PAGE}")
endif()
execute_process(
  COMMAND "${GROFF}" -k -t -mandoc -Tutf8 -rLL=78n -rHY=0 -P-c -P-b -P-o -P-u "${OUTPUT}.1"
  OUTPUT_VARIABLE formatted RESULT_VARIABLE status ERROR_VARIABLE errors)
file(REMOVE "${OUTPUT}.1")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${errors}")
endif()

# Lines, the page's running header and footer left out. A ";" would split a CMake list, and a
# "\" escape the character after it: both stand in for themselves until the text is written.
string(REPLACE "\\" "<backslash>" formatted "${formatted}")
string(REPLACE ";" "<semicolon>" formatted "${formatted}")
string(REPLACE "\n" ";" lines "${formatted}")

set(help "")
set(section "")
set(keep FALSE)
set(entryNames "")
set(entry "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ].*\\([0-9]\\)[ ]+.*\\([0-9]\\)$" OR line MATCHES "^[^ ].*[0-9]{4}-[0-9]{2}-[0-9]{2}")
    continue()  # header or footer
  endif()
  if(line MATCHES "^([A-Z][A-Z ]*)$")
    set(section "${CMAKE_MATCH_1}")
    list(FIND SECTIONS "${section}" found)
    if(found GREATER -1)
      set(keep TRUE)
      # The page's NAME line opens the help as it stands, without a heading.
      if(NOT section STREQUAL "NAME")
        string(APPEND help "${section}\n")
      endif()
    else()
      set(keep FALSE)
    endif()
    set(entry "")
    continue()
  endif()
  # man indents text by 7 columns and entry bodies by 11; --help by 2 and 6.
  string(REGEX REPLACE "^       " "  " shown "${line}")
  if(section STREQUAL "NAME")
    string(STRIP "${line}" shown)
  endif()
  if(keep)
    string(APPEND help "${shown}\n")
  endif()
  if(DEFINED ENTRIES AND section STREQUAL ENTRIES)
    if(line MATCHES "^       ([a-z][a-z0-9-]*)( .*)?$")
      set(entry "${CMAKE_MATCH_1}")
      list(APPEND entryNames "${entry}")
      set(entry_${entry} "usage: ${PROGRAM} ${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n\n")
    elseif(entry AND line MATCHES "^           (.*)$")
      string(APPEND entry_${entry} "${CMAKE_MATCH_1}\n")
    elseif(entry AND line STREQUAL "")
      string(APPEND entry_${entry} "\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "\n+$" "\n" help "${help}")

foreach(name help ${entryNames})
  set(variable help)
  if(NOT name STREQUAL "help")
    set(variable entry_${name})
  endif()
  string(REPLACE "<backslash>" "\\" ${variable} "${${variable}}")
  string(REPLACE "<semicolon>" ";" ${variable} "${${variable}}")
endforeach()

set(source "// Made from the man page at build time; edit the page (docs/man/), not this file.\n")
string(APPEND source "#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND source "const char* helpText() {\n  return R\"qa98help(${help})qa98help\";\n}\n")
if(DEFINED ENTRIES)
  string(APPEND source "\nconst char* ${ENTRY_FUNCTION}(std::string_view firstWord) {\n")
  foreach(name IN LISTS entryNames)
    string(REGEX REPLACE "\n+$" "\n" text "${entry_${name}}")
    string(APPEND source "  if (firstWord == \"${name}\") return R\"qa98help(${text})qa98help\";\n")
  endforeach()
  string(APPEND source "  return nullptr;\n}\n")
endif()
string(APPEND source "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${source}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
