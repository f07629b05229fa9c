# The web page: the reader built to WebAssembly with the web host, and the page's static files,
# into QA98_WEB_OUTPUT_DIR (build/web). Included from src/CMakeLists.txt in the web build, once
# the libraries the page shares with the native build are defined.
set(QA98_WEB_OUTPUT_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
if(NOT QA98_NATIVE_SAMPLES_DIR OR NOT EXISTS "${QA98_NATIVE_SAMPLES_DIR}/qaimg.dat")
  message(FATAL_ERROR "The web page needs the packed samples of a native build "
                      "(QA98_NATIVE_SAMPLES_DIR); `make web` builds them first.")
endif()

target_sources(qa98_web_host PRIVATE hosts/web/browser_page.cpp)

add_executable(qa98_page
  app/fatal_message.cpp
  app/run_on_machine.cpp
  app/web_main.cpp)
target_link_libraries(qa98_page PRIVATE qa98_program qa98_web_host qa98_volumes)

file(GLOB QA98_PAGE_SAMPLES CONFIGURE_DEPENDS "${QA98_NATIVE_SAMPLES_DIR}/*")
set(QA98_PAGE_FILES
  ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page.css
  ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page.js)

set_target_properties(qa98_page PROPERTIES
  OUTPUT_NAME qa98
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${QA98_WEB_OUTPUT_DIR}"
  LINK_DEPENDS "${QA98_PAGE_SAMPLES}")
target_link_options(qa98_page PRIVATE
  -fexceptions
  # waitKey and the pacing's sleeps give the browser its thread back and resume later.
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS
  -sEXIT_RUNTIME=0
  # The packed samples, in the page's file system at /samples (qa98.data).
  "SHELL:--preload-file ${QA98_NATIVE_SAMPLES_DIR}@/samples")

# The page's own files, beside the script, the .wasm and the data.
set(QA98_PAGE_COPIES "")
foreach(source ${QA98_PAGE_FILES})
  get_filename_component(name "${source}" NAME)
  add_custom_command(
    OUTPUT "${QA98_WEB_OUTPUT_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${QA98_WEB_OUTPUT_DIR}/${name}"
    DEPENDS "${source}")
  list(APPEND QA98_PAGE_COPIES "${QA98_WEB_OUTPUT_DIR}/${name}")
endforeach()
add_custom_target(qa98_page_files ALL DEPENDS ${QA98_PAGE_COPIES})
