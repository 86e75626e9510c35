# Cross build for 32-bit Windows, the shipped form; the test binaries run under
# Wine's 32-bit loader (Debian package wine32:i386) in the same prefix as the
# 64-bit ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
# Floating point in SSE2 registers, as on x86_64, so that a double rounds to
# 53 bits at every step and the shipped build computes what the tested 64-bit
# build computes; GCC's default for this target, the x87 unit, keeps 64-bit
# mantissas until a value is spilled. long double stays x87 by its type (the
# colour models' extended precision). With SSE enabled this target's GCC also
# realigns the stack on entry where Windows hands over only 4-byte alignment.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
