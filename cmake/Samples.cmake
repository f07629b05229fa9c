# Packs the readable sample sources into data files under build/samples, the directory that
# `make run` starts the reader in.
set(QA98_SAMPLES_DIR "${CMAKE_BINARY_DIR}/samples")
if(EXISTS "${CMAKE_SOURCE_DIR}/samples/pack.cmake")
  include("${CMAKE_SOURCE_DIR}/samples/pack.cmake")
endif()
