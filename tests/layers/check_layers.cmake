# Checks that every source of the project includes only headers of its own
# folder and of the folders below it, so that the layers depend one way only,
# and that no two folders of the tree include each other.
# Run as: cmake -DSOURCE_DIR=<project> -P check_layers.cmake
#
# A folder's tests (a tests/ folder below it) may also use the test support:
# tests/support, the pseudo-terminal harness of tests/terminal, the whole of
# platform/ (its testing/ stand-ins included) and the folders they test.
# platform/testing and platform/tests stand above every service of platform/.
cmake_minimum_required(VERSION 3.25)

# Each folder and the folders its sources may include, lowest first. platform/
# is a folder per service; above it only the service interfaces and the DOS
# rules are seen, and the programs' mains make the host platform (start/).
set(allowed_platform/interfaces "platform/interfaces")
set(allowed_platform/dos "platform/dos;platform/interfaces")
set(allowed_platform/host "platform/host;platform/interfaces")
set(allowed_platform/libarchive "platform/libarchive;platform/host;platform/interfaces")
set(allowed_platform/image "platform/image;platform/dos;platform/host;platform/interfaces")
set(allowed_platform/disk "platform/disk;platform/image;platform/dos;platform/host;platform/interfaces")
set(allowed_platform/process "platform/process;platform/disk;platform/host;platform/interfaces")
set(allowed_platform/terminal "platform/terminal;platform/dos;platform/host;platform/interfaces")
set(allowed_platform/start
    "platform/start;platform/process;platform/terminal;platform/disk;platform/host;platform/dos;platform/interfaces")
set(allowed_platform/testing "platform")
set(allowed_platform/tests "platform")
set(platform_services "platform/interfaces;platform/dos")
set(platform_folders platform/interfaces platform/dos platform/host platform/libarchive platform/image platform/disk
                     platform/process platform/terminal platform/start platform/testing platform/tests)
# about/ stands alone: what a program says of itself, for the mains only.
set(allowed_about "about")
set(allowed_common/run "common/run;${platform_services}")
set(allowed_common/console "common/console;common/run;${platform_services}")
set(allowed_common/files "common/files;common/run;${platform_services}")
set(allowed_common/commands "common/commands;common/console;common/run;${platform_services}")
set(allowed_common/endings "common/endings;common/console;common/files;common/run;${platform_services}")
set(allowed_common/records "common/records;common/files;common/run;${platform_services}")
set(allowed_common/start "common/start;common/endings;common/console;common/files;common/run;about;${platform_services};platform/start")
set(common_layers "common/start;common/records;common/endings;common/commands;common/files;common/console;common/run")
set(allowed_catalog_logger "catalog_logger;about;${common_layers};${platform_services};platform/start")
set(allowed_zip_logger "zip_logger;about;${common_layers};${platform_services};platform/start")
set(allowed_preview "preview;about;catalog_logger;zip_logger;${common_layers};${platform_services};platform/start")
set(allowed_catalog_drafter "catalog_drafter;about;preview;catalog_logger;zip_logger;${common_layers};${platform_services};platform/libarchive;platform/start")
set(allowed_command "command;about;${platform_services};platform/start")
set(folders ${platform_folders} about common/run common/console common/files common/commands common/endings
            common/records common/start catalog_logger zip_logger preview catalog_drafter command)

set(failures "")

# No two folders may each include the other.
foreach(folder IN LISTS folders)
  foreach(other IN LISTS allowed_${folder})
    if(NOT other STREQUAL folder AND folder IN_LIST allowed_${other})
      string(APPEND failures "\n  ${folder} and ${other} may include each other")
    endif()
  endforeach()
endforeach()

# Every source of platform/ belongs to the folder of its service.
file(GLOB loose RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
foreach(source IN LISTS loose)
  string(APPEND failures "\n  ${source} lies in no service's folder of platform/")
endforeach()
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    set(allowed ${allowed_${folder}})
    if(source MATCHES "/tests/")
      # Tests also use the shared test helpers, the whole platform and the layers their folder uses.
      list(APPEND allowed "tests/support" "tests/terminal" "platform" ${common_layers} "catalog_logger" "zip_logger"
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

# No two folders of the whole tree include each other (the tests, the test
# support, the fuzz targets and the benchmarks too), by the includes as they
# stand: a header's folder is the path it is included by.
file(GLOB_RECURSE everySource RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.c")
list(FILTER everySource EXCLUDE REGEX "^(build|\\.git)/")
set(includePairs "")
foreach(source IN LISTS everySource)
  get_filename_component(from "${source}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[^\"]*/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)/[^/\"]+\".*" "\\1" to "${line}")
    if(NOT to STREQUAL from)
      list(APPEND includePairs "${from}>${to}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES includePairs)
foreach(pair IN LISTS includePairs)
  string(REPLACE ">" ";" ends "${pair}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  if("${to}>${from}" IN_LIST includePairs AND from STRLESS to)
    string(APPEND failures "\n  ${from} and ${to} include each other")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "includes against the layer order:${failures}")
endif()
message(STATUS "every include goes down the layers")
