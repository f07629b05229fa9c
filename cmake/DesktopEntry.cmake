# Included by the install script (cmake_install.cmake, for make install and for CPack), with
# QA98_APP_ID, QA98_DESKTOP_TEMPLATE, QA98_DESKTOP_OUTPUT, QA98_BINDIR and QA98_APPLICATIONS_DIR
# set: writes the desktop entry for the prefix being installed to (CMAKE_INSTALL_PREFIX, without
# DESTDIR) and installs it.
set(reader "${CMAKE_INSTALL_PREFIX}/${QA98_BINDIR}/qa98")
if(IS_ABSOLUTE "${QA98_BINDIR}")
  set(reader "${QA98_BINDIR}/qa98")
endif()
cmake_path(NORMAL_PATH reader)
# An Exec argument with a space or a character the entry's format reserves goes in double
# quotes, with ", `, $ and \ escaped; a \ of the value is then doubled again, and % is %%.
if(NOT reader MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" reader "${reader}")
  set(reader "\"${reader}\"")
  string(REPLACE "\\" "\\\\" reader "${reader}")
  string(REPLACE "%" "%%" reader "${reader}")
endif()
set(QA98_INSTALLED_READER "${reader}")
configure_file("${QA98_DESKTOP_TEMPLATE}" "${QA98_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL "${QA98_DESKTOP_OUTPUT}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${QA98_APPLICATIONS_DIR}")
