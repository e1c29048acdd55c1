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
