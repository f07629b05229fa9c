# The code page 932 table is generated at build time from glibc's iconv by a small generator
# that needs nothing of qa98 but the table's header; the generated source is a build product.
# Included where the common library is defined, which compiles it. A cross build (the web
# page) builds no generator: it takes the source from a native build's QA98_NATIVE_GENERATED_DIR.
if(QA98_NATIVE_GENERATED_DIR)
  set(QA98_CP932_TABLE_SOURCE "${QA98_NATIVE_GENERATED_DIR}/cp932_table.cpp")
  return()
endif()

add_executable(qa98cp932gen ${PROJECT_SOURCE_DIR}/tools/cp932gen/main.cpp)
target_include_directories(qa98cp932gen PRIVATE ${PROJECT_SOURCE_DIR}/src)
set(QA98_CP932_TABLE_SOURCE "${CMAKE_BINARY_DIR}/generated/cp932_table.cpp")
add_custom_command(
  OUTPUT "${QA98_CP932_TABLE_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND qa98cp932gen "${QA98_CP932_TABLE_SOURCE}"
  DEPENDS qa98cp932gen
  COMMENT "Generating the code page 932 table from iconv")
