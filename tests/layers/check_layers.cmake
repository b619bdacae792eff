# Checks that every source of the project includes only headers of its own
# folder and of the folders below it, so that the layers depend one way only.
# Run as: cmake -DSOURCE_DIR=<project> -P check_layers.cmake
#
# A folder's tests (a tests/ folder below it) may also use the test support:
# tests/support, the pseudo-terminal harness of tests/terminal, platform/testing
# and the folders they test.

# Each folder and the folders its sources may include, lowest first.
set(allowed_platform "platform")
# about/ stands alone: what a program says of itself, for the mains only.
set(allowed_about "about")
set(allowed_common/run "common/run;platform")
set(allowed_common/console "common/console;common/run;platform")
set(allowed_common/files "common/files;common/run;platform")
set(allowed_common/commands "common/commands;common/console;common/run;platform")
set(allowed_common/endings "common/endings;common/console;common/files;common/run;platform")
set(allowed_common/records "common/records;common/files;common/run;platform")
set(common_layers "common/records;common/endings;common/commands;common/files;common/console;common/run")
set(allowed_catalog_logger "catalog_logger;about;${common_layers};platform")
set(allowed_zip_logger "zip_logger;about;${common_layers};platform")
set(allowed_preview "preview;about;catalog_logger;zip_logger;${common_layers};platform")
set(allowed_command "command;about;platform")
set(folders platform about common/run common/console common/files common/commands common/endings common/records
            catalog_logger zip_logger preview command)

set(failures "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    set(allowed ${allowed_${folder}})
    if(source MATCHES "/tests/" OR source MATCHES "^platform/testing/")
      # Tests also use the shared test helpers and everything their folder uses.
      list(APPEND allowed "tests/support" "tests/terminal" "platform/testing" ${common_layers} "catalog_logger" "zip_logger"
                          "command" "soak" "${folder}")
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the source
      endif()
      set(permitted FALSE)
      foreach(prefix IN LISTS allowed)
        string(LENGTH "${prefix}/" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if(start STREQUAL "${prefix}/")
          set(permitted TRUE)
        endif()
      endforeach()
      if(NOT permitted)
        string(APPEND failures "\n  ${source} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "includes against the layer order:${failures}")
endif()
message(STATUS "every include goes down the layers")
