# Removes the NAME-ACTUAL.* files that failing golden tests left in GOLDEN_DIR.
file(GLOB actuals "${GOLDEN_DIR}/*-ACTUAL.*")
if(actuals)
  file(REMOVE ${actuals})
endif()
