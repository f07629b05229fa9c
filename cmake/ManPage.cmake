# cmake -DSCDOC=… -DINPUT=page.1.scd -DOUTPUT=page.1 -DVERSION=… -P ManPage.cmake
cmake_minimum_required(VERSION 3.25)
# Writes the roff page with scdoc (the version filled in), then OUTPUT.gz compressed without a
# time stamp or name, as Debian's tools want it.
file(READ "${INPUT}" source)
string(REPLACE "@VERSION@" "${VERSION}" source "${source}")
file(WRITE "${OUTPUT}.scd" "${source}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${OUTPUT}.scd" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${INPUT}")
endif()
execute_process(COMMAND gzip -n -9 -f "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
