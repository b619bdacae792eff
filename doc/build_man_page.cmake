# Builds one man page from its scdoc source: the project version put in, the
# page rendered by scdoc, then gzipped at the highest level without a name or
# time stamp inside. Run with cmake -P and
#   -DSCDOC=<scdoc> -DGZIP=<gzip> -DSOURCE=<page.scd> -DOUTPUT=<page without .gz>
#   -DPROJECT_VERSION=<version> -DPAGE_DATE=<seconds since 1970, or empty for today>
file(READ ${SOURCE} text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${OUTPUT}.scd "${text}")
if(PAGE_DATE)
  set(ENV{SOURCE_DATE_EPOCH} ${PAGE_DATE})
endif()
execute_process(COMMAND ${SCDOC} INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc refused ${SOURCE}: ${errors}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
