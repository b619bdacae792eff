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
