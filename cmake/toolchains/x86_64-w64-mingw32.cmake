# 64-bit Windows with Debian's MinGW-w64 cross compiler (the POSIX thread
# model, which std::thread needs); the programs run under Wine. Linked
# statically, so no MinGW libraries are needed beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# The GUI build (make windows) links the toolkit built for Windows by
# tools/windows-toolkit.sh: its prefix is searched like the compiler's own
# root, and the host's tools of the same version (QT_HOST_PATH) do the rest.
if(VANTREL_WINDOWS_TOOLKIT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VANTREL_WINDOWS_TOOLKIT})
  set(QT_HOST_PATH /usr CACHE PATH "")
  execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE vantrel_host_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${vantrel_host_multiarch}/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine keeps its prefix in the build folder, says nothing on the terminal and
# does not offer to install its .NET and HTML runtimes.
find_program(VANTREL_WINE64 NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
# The programs the build runs (the icon packer) find the toolkit's DLLs.
set(vantrel_wine_path "")
if(VANTREL_WINDOWS_TOOLKIT)
  set(vantrel_wine_path "WINEPATH=Z:${VANTREL_WINDOWS_TOOLKIT}/bin")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
  ${vantrel_wine_path} ${VANTREL_WINE64})
# Wine sets up its prefix on the first start, which must not happen in
# several tests at once.
set(VANTREL_EMULATOR_SETUP wineboot --init)
