# The C++ runtime (libstdc++ and libgcc's unwinder) linked into the programs
# the package installs, for every build that is not sanitized or fuzzed.
# Loading the shared runtime costs each process about as much again as its
# whole start otherwise does (mapping and relocating three more libraries),
# and the programs and COMMAND.COM start anew for every run and command. The
# sanitizers need the shared runtime to intercept it. Included from the top
# CMakeLists.txt before any target.
include(CMakeDependentOption)
cmake_dependent_option(RAKEN_LINKED_RUNTIME "Link the C++ runtime into the installed programs"
                       ON "NOT RAKEN_SANITIZE;NOT RAKEN_FUZZ" OFF)

# Links the C++ runtime into one program when the option is on.
function(raken_link_runtime target)
  if(RAKEN_LINKED_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
