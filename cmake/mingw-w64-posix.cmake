# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler of the POSIX thread model (the
# win32 model has no std::mutex or std::thread). The runtime is linked in statically, so the
# programs run without MinGW's DLLs next to them (also under Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# Programs (python3, the compilers) come from the host; headers and libraries only from MinGW,
# never from /usr/include, whose glibc headers a Windows compiler must not see.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Wide-character Win32 API throughout.
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE")
