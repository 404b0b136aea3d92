# Cross-builds for the handheld: 32-bit ARM without floating-point hardware
# (Debian's armel, soft-float EABI). The compiler comes from Debian's
# crossbuild-essential-armel; the libraries the game links (SDL 1.2 and its
# companions, libxml2, libpng, GoogleTest) are Debian's armel packages unpacked
# into RUNEWALD_ARMEL_ROOT, so the build machine's own packages stay untouched.
# scripts/handheld.sh prepares that directory and passes it in.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

if(NOT RUNEWALD_ARMEL_ROOT)
    set(RUNEWALD_ARMEL_ROOT "$ENV{RUNEWALD_ARMEL_ROOT}")
endif()
if(NOT RUNEWALD_ARMEL_ROOT OR NOT EXISTS "${RUNEWALD_ARMEL_ROOT}/usr/include")
    message(FATAL_ERROR "RUNEWALD_ARMEL_ROOT must name the unpacked armel libraries "
                        "(scripts/handheld.sh makes it)")
endif()
# Passed on to the compiler checks CMake runs in their own projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUNEWALD_ARMEL_ROOT)

set(armelLibs "${RUNEWALD_ARMEL_ROOT}/usr/lib/arm-linux-gnueabi")
set(armelBaseLibs "${RUNEWALD_ARMEL_ROOT}/lib/arm-linux-gnueabi")
# PulseAudio's client keeps its common part in a directory of its own.
set(armelLibPath "${armelLibs}:${armelLibs}/pulseaudio:${armelBaseLibs}")

# The compiler keeps its own C library and headers; the unpacked headers come
# after them, so only the libraries' own headers are taken from there.
# -Wno-psabi: GCC notes that ARM passes some structures differently since GCC 7.1;
# everything here is built by the one compiler.
set(CMAKE_C_FLAGS_INIT "-Wno-psabi -idirafter ${RUNEWALD_ARMEL_ROOT}/usr/include/arm-linux-gnueabi -idirafter ${RUNEWALD_ARMEL_ROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# Libraries the linked ones need in turn are found here, not on the build machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${armelLibs} -Wl,-rpath-link,${armelLibPath}")

set(CMAKE_FIND_ROOT_PATH "${RUNEWALD_ARMEL_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

# pkg-config reads the armel packages' descriptions and prefixes their paths.
set(ENV{PKG_CONFIG_LIBDIR} "${armelLibs}/pkgconfig:${RUNEWALD_ARMEL_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${RUNEWALD_ARMEL_ROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Tests and test discovery run the ARM programs through qemu's user mode, with
# the compiler's C library and the unpacked libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi
    -E "LD_LIBRARY_PATH=${armelLibPath}")
