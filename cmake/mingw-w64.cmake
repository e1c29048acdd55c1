# Cross-compiling for desktop Windows with mingw-w64. VANTREL_WINDOWS_ARCH picks the processor:
# x86_64 (the default) or i686. Everything links statically, so the program and Tollsen need no
# compiler runtime beside them.
set(VANTREL_WINDOWS_ARCH x86_64 CACHE STRING "x86_64 or i686")
set(triple ${VANTREL_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VANTREL_WINDOWS_ARCH})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# The game's numbers are specified to the float: on i686 the x87 unit would carry them with extra
# precision and round differently from every other target, so floating point goes through SSE2.
if(VANTREL_WINDOWS_ARCH STREQUAL "i686")
  set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
endif()
