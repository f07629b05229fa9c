# Packs the sample sets (samples/sets/qatxt.NAME.qa -> qatxt.NAME) and the captions and
# portraits (-> qaimg.dat) with the qa98pack just built, into ${QA98_SAMPLES_DIR}, as part of
# the default build.
set(QA98_SAMPLES_SOURCE "${CMAKE_SOURCE_DIR}/samples")
file(GLOB QA98_SAMPLE_SETS CONFIGURE_DEPENDS "${QA98_SAMPLES_SOURCE}/sets/*.qa")
file(GLOB QA98_SAMPLE_PORTRAITS CONFIGURE_DEPENDS "${QA98_SAMPLES_SOURCE}/portraits/*.txt"
     "${QA98_SAMPLES_SOURCE}/portraits/*.png")

set(QA98_SAMPLE_OUTPUTS "")
foreach(source ${QA98_SAMPLE_SETS})
  get_filename_component(source_name "${source}" NAME)
  string(REGEX REPLACE "\\.qa$" "" data_name "${source_name}")
  set(output "${QA98_SAMPLES_DIR}/${data_name}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QA98_SAMPLES_DIR}"
    COMMAND qa98pack text "${source}" -o "${output}"
    DEPENDS qa98pack "${source}"
    COMMENT "Packing the sample set ${data_name}")
  list(APPEND QA98_SAMPLE_OUTPUTS "${output}")
endforeach()

set(QA98_SAMPLE_IMAGE "${QA98_SAMPLES_DIR}/qaimg.dat")
add_custom_command(
  OUTPUT "${QA98_SAMPLE_IMAGE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${QA98_SAMPLES_DIR}"
  COMMAND qa98pack image --captions "${QA98_SAMPLES_SOURCE}/captions.txt"
          --portraits "${QA98_SAMPLES_SOURCE}/portraits" -o "${QA98_SAMPLE_IMAGE}"
  DEPENDS qa98pack "${QA98_SAMPLES_SOURCE}/captions.txt" ${QA98_SAMPLE_PORTRAITS}
  COMMENT "Packing the sample captions and portraits")
list(APPEND QA98_SAMPLE_OUTPUTS "${QA98_SAMPLE_IMAGE}")

add_custom_target(qa98_samples ALL DEPENDS ${QA98_SAMPLE_OUTPUTS})
