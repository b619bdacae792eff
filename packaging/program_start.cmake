# What the installed programs are built with so that each starts at once, for
# every build that is not sanitized or fuzzed (the sanitizers need the shared
# C++ runtime to intercept it). The programs and COMMAND.COM start anew for
# every run and every command.
# - The C++ runtime (libstdc++ and libgcc's unwinder) linked in: loading the
#   shared one costs each process about as much again as its whole start
#   otherwise does, mapping and relocating three more libraries.
# - Code and data that nothing uses left out (each function and object in a
#   section of its own, the unused sections dropped at the link): the
#   programs' images shrink to about a third, and with them the pages mapped
#   and relocated at start.
# Included from the top CMakeLists.txt before any target.
include(CMakeDependentOption)
cmake_dependent_option(RAKEN_LEAN_PROGRAMS "Link the C++ runtime into the installed programs and drop unused code"
                       ON "NOT RAKEN_SANITIZE;NOT RAKEN_FUZZ" OFF)

if(RAKEN_LEAN_PROGRAMS)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# Builds one installed program lean when the option is on.
function(raken_lean_program target)
  if(RAKEN_LEAN_PROGRAMS)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
endfunction()

# COMMAND.COM, started afresh for every command the programs run, is linked
# static where the C library can be (libc.a is there): the dynamic loader's
# mapping and relocation of the C library cost it more than all the rest of
# its start (bench/README.md). It loads no library at run time, so nothing
# depends on a second copy of the C library. The package carries a lintian
# override that says so (packaging/lintian-overrides).
if(RAKEN_LEAN_PROGRAMS)
  include(CheckCXXSourceRuns)
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  else()
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  endif()
  check_cxx_source_runs("#include <string>\nint main(int argc, char**) { return std::string(\"x\").size() == 1 && argc == 1 ? 0 : 1; }"
                        RAKEN_CAN_LINK_STATIC)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

# Builds the command interpreter lean, and static where it can be (which
# takes the C++ runtime in as well: -static-libgcc beside -static-pie would
# make a program that names the shared C library but has no loader for it).
function(raken_static_program target)
  if(NOT RAKEN_LEAN_PROGRAMS OR NOT RAKEN_CAN_LINK_STATIC)
    raken_lean_program(${target})
  else()
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    if(CMAKE_POSITION_INDEPENDENT_CODE)
      # CMake's own -pie (or -no-pie) would come after -static-pie and win:
      # the target has no say of CMake's on it, and takes the
      # position-independent code and its static link by hand.
      set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
      target_compile_options(${target} PRIVATE -fPIE)
      target_link_options(${target} PRIVATE -static-pie)
    else()
      target_link_options(${target} PRIVATE -static)
    endif()
  endif()
endfunction()
