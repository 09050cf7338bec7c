# Cross-building Corvane for 64-bit ARM (Debian's arm64) on an x86-64 Debian 12 machine:
#
#   tools/install-build-deps.sh arm64
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DCORVANE_HOST_TOOLS=build/CorvaneHostTools.cmake
#
# Debian's cross compiler (crossbuild-essential-arm64), the arm64 libraries from multiarch
# (/usr/lib/aarch64-linux-gnu), and qemu to run the arm64 programs the build and ctest start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config's wrapper for the arm64 .pc files, not the machine's own.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# JUCE's modules are the same sources for every architecture (juce-modules-source-data); the
# per-architecture part of Debian's JUCE is its CMake package and juceaide, its code generator.
# The build machine's own package imports a juceaide that runs here natively (no target of ours
# asks for it today: no binary data, no JuceHeader.h), and spares installing JUCE's arm64
# package, whose dependencies (WebKit, GTK) nothing here uses.
set(JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "Debian's JUCE CMake package, build machine's")

# gtest discovery, ctest and the build's own arm64 programs run under user-mode qemu.
find_program(CORVANE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CORVANE_QEMU_AARCH64}")
