# Cross build for the handheld's kind of processor: 32-bit ARM without a
# floating-point unit (ARMv5TE, soft-float EABI), with Debian's
# arm-linux-gnueabi compiler. The libraries come from Debian's armel packages,
# unpacked by tools/armel_deps.sh into VZ_ARMEL_DEPS and linked statically;
# CTest runs the programs under user-mode QEMU with an ARM926 processor.
#
#   bash tools/armel_deps.sh
#   cmake -S . -B build/armel -DCMAKE_TOOLCHAIN_FILE=cmake/armel-toolchain.cmake
#
# VZ_ARMEL_DEPS defaults to build/armel-deps beside this tree's sources.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -mfloat-abi=soft")
# -O2 as the device build would be, and quicker to build than -O3.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

if(NOT VZ_ARMEL_DEPS)
  get_filename_component(VZ_ARMEL_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/armel-deps ABSOLUTE)
endif()
set(VZ_ARMEL_DEPS ${VZ_ARMEL_DEPS} CACHE PATH "Unpacked armel packages (tools/armel_deps.sh)")
# try_compile projects read the toolchain file again: hand them the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VZ_ARMEL_DEPS)

# Headers and libraries only from the unpacked packages (and the compiler's own
# armel C library); programs from the host.
set(CMAKE_FIND_ROOT_PATH ${VZ_ARMEL_DEPS}/root)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The multiarch header folder (jconfig.h, FreeType's configuration), which the
# host compiler searches by itself for the host's packages.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${VZ_ARMEL_DEPS}/root/usr/include/arm-linux-gnueabi)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${VZ_ARMEL_DEPS}/root/usr/include/arm-linux-gnueabi)
# Static libraries only: the shared ones are not unpacked.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# pkg-config, where a find module asks it, reads the armel packages' files.
set(ENV{PKG_CONFIG_LIBDIR}
    "${VZ_ARMEL_DEPS}/root/usr/lib/arm-linux-gnueabi/pkgconfig:${VZ_ARMEL_DEPS}/root/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VZ_ARMEL_DEPS}/root")

# googletest from Debian's sources, built with this compiler (see tests/).
set(VZ_GTEST_SOURCES /usr/src/googletest CACHE PATH "googletest sources to build")

# The programs' iconv finds its character set modules in the unpacked libc6.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi -cpu arm926
    -E GCONV_PATH=${VZ_ARMEL_DEPS}/root/usr/lib/arm-linux-gnueabi/gconv)
