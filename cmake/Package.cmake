# `make deb`: a Debian package of the installed tree (cmake/Install.cmake), made by CPack's DEB
# generator from the optimised build, with its shared-library dependencies computed, a
# machine-readable copyright file (ours and the font's) and a changelog compressed reproducibly.
set(QA98_MAINTAINER_ADDRESS "qa98-developers@example.org"
    CACHE STRING "The address in the package's Maintainer field")

# The font's copyright holders, as the unifont package's copyright file lists them for its
# glyphs (the first "Copyright:" field), indented as continuation lines of ours.
set(QA98_UNIFONT_COPYRIGHT_FILE "/usr/share/doc/unifont/copyright")
set(QA98_UNIFONT_COPYRIGHT " GNU Unifont: see /usr/share/doc/unifont/copyright")
if(EXISTS "${QA98_UNIFONT_COPYRIGHT_FILE}")
  file(STRINGS "${QA98_UNIFONT_COPYRIGHT_FILE}" lines)
  set(inField FALSE)
  set(holders "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright:[ \t]*(.*)$" AND NOT holders)
      set(inField TRUE)
      list(APPEND holders " ${CMAKE_MATCH_1}")
    elseif(inField AND line MATCHES "^[ \t]+(.*)$")
      list(APPEND holders " ${CMAKE_MATCH_1}")
    elseif(inField)
      break()
    endif()
  endforeach()
  if(holders)
    list(JOIN holders "\n" QA98_UNIFONT_COPYRIGHT)
  endif()
endif()

set(QA98_PACKAGE_DIR "${CMAKE_BINARY_DIR}/package")
configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${QA98_PACKAGE_DIR}/copyright" @ONLY)
add_custom_command(
  OUTPUT "${QA98_PACKAGE_DIR}/changelog.gz"
  COMMAND gzip -n -9 -c "${PROJECT_SOURCE_DIR}/packaging/changelog" > "${QA98_PACKAGE_DIR}/changelog.gz"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
  COMMENT "Compressing the package's changelog")
add_custom_target(qa98_package_files ALL DEPENDS "${QA98_PACKAGE_DIR}/changelog.gz")
install(FILES "${QA98_PACKAGE_DIR}/copyright" "${QA98_PACKAGE_DIR}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "qa98")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "qa98 developers <${QA98_MAINTAINER_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "question-and-answer sets on an emulated PC-9801 screen")
# The long description, wrapped for the control file: CPack puts the summary above it.
set(QA98_LONG_DESCRIPTION
    "qa98 shows question-and-answer sets the way an NEC PC-9801 did: a fixed"
    "illustrated stage on the 640 x 400 16-colour screen, questions and answers"
    "typed into their boxes byte by byte with a click of the buzzer, a paged"
    "title menu, and the cursor keys to page through the answers. It runs on an"
    "emulated PC-98 in a window, in a terminal, or headless."
    "."
    "qa98pack, the authoring tool, turns readable UTF-8 sources and PNG portraits"
    "into the data files and back. Sample sets and portraits are included.")
list(JOIN QA98_LONG_DESCRIPTION "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "qa98 developers <${QA98_MAINTAINER_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
