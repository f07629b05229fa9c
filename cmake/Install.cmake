# What `cmake --install` (and `make install`) puts where, in the places the freedesktop and
# Debian conventions give, and the files made for them at build time: the man pages, the desktop
# entry, the AppStream metadata, the icons. The .deb is made from the same install by CPack
# (cmake/Package.cmake).
include(GNUInstallDirs)

set(QA98_APP_ID "org.example.qa98" CACHE STRING "Reverse-DNS id of the desktop entry and metadata")
set(QA98_RELEASE_DATE "2026-12-12")
set(QA98_ICON_PORTRAIT "${PROJECT_SOURCE_DIR}/samples/portraits/00-host.txt")
set(QA98_ICON_SIZES 32 48 64 128 256)
set(QA98_DESKTOP_DIR "${CMAKE_BINARY_DIR}/desktop")

# The icon, drawn from a portrait grid at each size (never committed).
add_executable(qa98icongen ${PROJECT_SOURCE_DIR}/tools/icongen/main.cpp)
target_link_libraries(qa98icongen PRIVATE qa98pack_lib qa98_common)
set(QA98_ICON_FILES "")
foreach(size ${QA98_ICON_SIZES})
  set(icon "${QA98_DESKTOP_DIR}/icons/${size}x${size}/${QA98_APP_ID}.png")
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QA98_DESKTOP_DIR}/icons/${size}x${size}"
    COMMAND qa98icongen "${QA98_ICON_PORTRAIT}" ${size} "${icon}"
    DEPENDS qa98icongen "${QA98_ICON_PORTRAIT}"
    COMMENT "Drawing the ${size} × ${size} icon")
  list(APPEND QA98_ICON_FILES "${icon}")
endforeach()

# The man pages, from the same sources as the programs' --help (docs/man/*.scd).
set(QA98_MAN_PAGES "")
foreach(program qa98 qa98pack)
  set(page "${QA98_DESKTOP_DIR}/man/${program}.1")
  set(source "${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd")
  add_custom_command(
    OUTPUT "${page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QA98_DESKTOP_DIR}/man"
    COMMAND "${CMAKE_COMMAND}" -DSCDOC=${QA98_SCDOC} -DINPUT=${source} -DOUTPUT=${page}
            -DVERSION=${PROJECT_VERSION} -P "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
    DEPENDS "${source}" "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
    COMMENT "Writing the man page ${program}(1)")
  list(APPEND QA98_MAN_PAGES "${page}.gz")
endforeach()

configure_file("${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in"
               "${QA98_DESKTOP_DIR}/${QA98_APP_ID}.metainfo.xml" @ONLY)

add_custom_target(qa98_desktop_files ALL DEPENDS ${QA98_ICON_FILES} ${QA98_MAN_PAGES})

install(TARGETS qa98 qa98pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QA98_SAMPLE_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/qa98/samples)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/samples/sets" DESTINATION ${CMAKE_INSTALL_DATADIR}/qa98/sources)
install(FILES "${PROJECT_SOURCE_DIR}/samples/captions.txt"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/qa98/sources)
file(GLOB QA98_PORTRAIT_GRIDS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/samples/portraits/[0-9][0-9]-*.txt")
install(FILES ${QA98_PORTRAIT_GRIDS} DESTINATION ${CMAKE_INSTALL_DATADIR}/qa98/sources/portraits)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        PATTERN "man" EXCLUDE)
install(FILES ${QA98_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The desktop entry starts the reader by its full path, which only the install itself knows
# (make install's PREFIX, /usr for the .deb), so it is written then (cmake/DesktopEntry.cmake).
# The reader finds the samples installed beside it on its own: the entry names no directory.
install(CODE "
  set(QA98_APP_ID \"${QA98_APP_ID}\")
  set(QA98_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/qa98.desktop.in\")
  set(QA98_DESKTOP_OUTPUT \"${QA98_DESKTOP_DIR}/installed/${QA98_APP_ID}.desktop\")
  set(QA98_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QA98_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake\")")
install(FILES "${QA98_DESKTOP_DIR}/${QA98_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QA98_ICON_SIZES})
  install(FILES "${QA98_DESKTOP_DIR}/icons/${size}x${size}/${QA98_APP_ID}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
