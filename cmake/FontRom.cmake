# The font ROM is generated at build time from Debian's unifont (unifont_jp.hex) by a small
# generator; the generated source is a build product, never committed. Included where the
# machine's library is defined, which compiles the generated source. A cross build (the web
# page) builds no generator: it takes the source from a native build's QA98_NATIVE_GENERATED_DIR.
if(QA98_NATIVE_GENERATED_DIR)
  set(QA98_FONT_ROM_SOURCE "${QA98_NATIVE_GENERATED_DIR}/font_rom_data.cpp")
  return()
endif()

set(QA98_UNIFONT_JP "/usr/share/unifont/unifont_jp.hex" CACHE FILEPATH "unifont_jp.hex")
set(QA98_UNIFONT "/usr/share/unifont/unifont.hex" CACHE FILEPATH "unifont.hex (fallback)")
set(QA98_FONT_FILES "")
foreach(font "${QA98_UNIFONT_JP}" "${QA98_UNIFONT}")
  if(EXISTS "${font}")
    list(APPEND QA98_FONT_FILES "${font}")
  endif()
endforeach()
if(NOT QA98_FONT_FILES)
  message(FATAL_ERROR "The font ROM needs ${QA98_UNIFONT_JP} or ${QA98_UNIFONT}: install "
                      "Debian's unifont package (scripts/install-deps.sh does).")
endif()

add_executable(qa98fontgen ${PROJECT_SOURCE_DIR}/tools/fontgen/main.cpp)
target_link_libraries(qa98fontgen PRIVATE qa98_common)
set(QA98_FONT_ROM_SOURCE "${CMAKE_BINARY_DIR}/generated/font_rom_data.cpp")
add_custom_command(
  OUTPUT "${QA98_FONT_ROM_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND qa98fontgen "${QA98_UNIFONT_JP}" "${QA98_UNIFONT}" "${QA98_FONT_ROM_SOURCE}"
  DEPENDS qa98fontgen ${QA98_FONT_FILES}
  COMMENT "Generating the font ROM from unifont")
