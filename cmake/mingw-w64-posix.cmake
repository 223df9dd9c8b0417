# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler of the POSIX thread model (the
# win32 model has no std::mutex or std::thread).
#
# Without TVK_WINDOWS_PREFIX (the core's build): the runtime is linked in statically, so the
# programs run without MinGW's DLLs next to them (also under Wine).
# With -DTVK_WINDOWS_PREFIX=<the stack's prefix> (the stack's CMake packages and the whole
# program): libraries are found in that prefix as well, pkg-config sees only it, and the runtime
# stays in its DLLs, since the C++ wrappers' DLLs share one libstdc++ with the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TVK_WINDOWS_PREFIX)
if(TVK_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TVK_WINDOWS_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} "${TVK_WINDOWS_PREFIX}/lib/pkgconfig:${TVK_WINDOWS_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  unset(ENV{PKG_CONFIG_SYSROOT_DIR})
endif()
# Programs (python3, the compilers) come from the host; headers and libraries only from MinGW
# (and the prefix), never from /usr/include, whose glibc headers a Windows compiler must not see.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT TVK_WINDOWS_PREFIX)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()
# Wide-character Win32 API throughout.
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE")
