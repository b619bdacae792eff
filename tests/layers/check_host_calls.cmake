# Checks that platform/ calls the host only through the host-call table
# (platform/host/host_calls.h), so that a test can fail every call it makes:
# no source of a service calls one of the table's host functions by its own
# name. A signal handler calls the host directly and says so on the line
# ("host call of a signal handler").
# Run as: cmake -DSOURCE_DIR=<project> -P check_host_calls.cmake
cmake_minimum_required(VERSION 3.25)

# Names no method of the platform has: any call of them is the host's.
set(host_functions openat pread fcntl fstat fstatat lstat unlinkat readlink readlinkat realpath lseek ftruncate fstatvfs
                   faccessat getdents64 opendir fdopendir readdir closedir pipe2 poll posix_spawn waitpid kill
                   sigaction pthread_sigmask raise isatty tcgetattr tcsetattr ioctl clock_gettime localtime_r getcwd
                   syscall getrlimit setrlimit tcflush tcdrain sched_getaffinity sigaltstack sigprocmask dup dup2
                   dup3 mkdirat renameat linkat symlinkat fchmod fchmodat statx ppoll fsync fdatasync setpgid tcsetpgrp
                   chdir fchdir)
# Names methods have too (Disk::open, OpenFile::read, ...): only a call
# written as the host's (::read) or where an expression begins counts.
set(shared_names open read write close stat)

set(prefix "(^|[^A-Za-z0-9_.>:])(::)?")
set(patterns "")
foreach(name IN LISTS host_functions)
  list(APPEND patterns "${prefix}${name}\\(")
endforeach()
foreach(name IN LISTS shared_names)
  list(APPEND patterns "::${name}\\(" "([=(!,]|return) *${name}\\([^)]")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.cpp" "${SOURCE_DIR}/platform/*.h")
set(failures "")
foreach(source IN LISTS sources)
  if(source MATCHES "/tests/|^platform/testing/|^platform/host/host_calls\\.cpp$")
    continue()
  endif()
  # One list element a line: brackets, semicolons and backslashes, which a
  # CMake list reads as its own syntax (an unclosed bracket would join the
  # lines up to the next one into one), are neither call nor name.
  file(READ "${SOURCE_DIR}/${source}" text)
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//" OR line MATCHES "host call of a signal handler")
      continue()
    endif()
    foreach(pattern IN LISTS patterns)
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" shown)
        string(APPEND failures "\n  ${source}:${number}: ${shown}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "host calls beside the host-call table:${failures}")
endif()
message(STATUS "platform/ calls the host through its table only")
