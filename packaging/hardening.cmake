# The hardening Debian builds its packages with, for every target of a build
# that is not sanitized or fuzzed: position-independent executables, stack
# protection, checked string and memory calls, and a read-only relocation
# table bound at start. Included from the top CMakeLists.txt before any target.
include(CMakeDependentOption)
cmake_dependent_option(RAKEN_HARDENING "Build with Debian's hardening flags (PIE, stack protector, fortify, relro, bindnow)"
                       ON "NOT RAKEN_SANITIZE;NOT RAKEN_FUZZ" OFF)

if(RAKEN_HARDENING)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  # The fortified calls need the optimiser; an unoptimised build would only
  # get the compiler's warning that they are off.
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
