# Helpers that keep the per-folder CMakeLists short and uniform.

if(NOT VANTREL_FUZZ AND NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# vantrel_test_programs(<executable> <MACRO>=<target>...)
# The executable runs those programs: they are built first, and each MACRO is the path of its
# program's file.
function(vantrel_test_programs executable)
  foreach(program IN LISTS ARGN)
    string(REPLACE "=" ";" program ${program})
    list(GET program 0 macro)
    list(GET program 1 target)
    add_dependencies(${executable} ${target})
    target_compile_definitions(${executable} PRIVATE ${macro}="$<TARGET_FILE:${target}>")
  endforeach()
endfunction()

# vantrel_test(NAME <Subject>_test SOURCES <files...> LIBS <targets...>
#              [PROGRAMS <MACRO>=<target>...])
# One GoogleTest executable; every test case becomes a CTest case. Test executables are named
# <Subject>_test, Subject in UpperCamelCase: the one source's subject, or the area's for several.
# PROGRAMS as for vantrel_test_programs.
function(vantrel_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;PROGRAMS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  vantrel_test_programs(${T_NAME} ${T_PROGRAMS})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "VANTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                                  ${VANTREL_SANITIZER_TEST_PROPERTIES})
endfunction()

# vantrel_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...> CORPUS <dir> [SECONDS <n>])
# A libFuzzer target; CTest runs it for a bounded time on a copy of its seed corpus.
function(vantrel_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
  add_test(NAME ${F_NAME}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> -DSEEDS=${F_CORPUS}
                   -DWORK=${work} -DSECONDS=${F_SECONDS}
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 600 ${VANTREL_SANITIZER_TEST_PROPERTIES})
endfunction()

# vantrel_embedded_resources(NAME <name> RES <compiled .res file>)
# An OBJECT library (so its registering initialiser is always linked in) that embeds the compiled
# resources into whatever links it, as the device's linker puts them into the program's image.
function(vantrel_embedded_resources)
  cmake_parse_arguments(R "" "NAME;RES" "" ${ARGN})
  if(WIN32)
    # On Windows the system reads them from the image: the same .res, converted to an object.
    set(object ${R_RES}.obj)
    add_custom_command(OUTPUT ${object}
                       COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i ${R_RES} -o ${object}
                       DEPENDS ${R_RES})
    add_custom_target(${R_NAME}_object DEPENDS ${object})
    add_library(${R_NAME} INTERFACE)
    target_sources(${R_NAME} INTERFACE ${object})
    add_dependencies(${R_NAME} ${R_NAME}_object)
    return()
  endif()
  set(source ${PROJECT_SOURCE_DIR}/platform/coredll/resources/EmbeddedResources.cpp)
  add_library(${R_NAME} OBJECT ${source})
  target_compile_options(${R_NAME} PRIVATE ${VANTREL_ASSEMBLY_OPTIONS}) # cmake/Web.cmake
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${R_RES})
  target_compile_definitions(${R_NAME} PRIVATE VANTREL_RES_FILE="${R_RES}")
  target_link_libraries(${R_NAME} PUBLIC coredll)
endfunction()

# vantrel_handheld_library(<name> <sources...>)
# One of the emulated handheld's libraries, compiled once into the object library <name>_objects.
# From those objects come the shared library <name>, which a process of several modules (the
# installer stand-in and the setup library it loads, the tests) shares as a device process shares
# its DLLs, and the copy inside the game program (vantrel_carry_handheld). Link <name>; set what
# the code needs on <name>_objects.
function(vantrel_handheld_library name)
  add_library(${name}_objects OBJECT ${ARGN})
  add_library(${name} SHARED)
  target_link_libraries(${name} PUBLIC ${name}_objects)
endfunction()

# vantrel_carry_handheld(<program> <libraries...>)
# The game program carries these handheld libraries inside itself: a start then loads and binds
# none of them. Its own code still names the shared ones (the product's libraries link them), and
# --as-needed leaves them out, since the objects define everything. The windowed backend, opened
# later, binds to the program's copies (platform/emulator/OpenedModules.exports).
function(vantrel_carry_handheld program)
  if(WIN32 OR EMSCRIPTEN)
    return() # the system's libraries, or one wasm module
  endif()
  foreach(library IN LISTS ARGN)
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:${library}_objects>)
  endforeach()
  target_link_options(${program} PRIVATE LINKER:--as-needed)
  # The C++ runtime too, where no sanitizer needs to intercept it; the program exports none of it,
  # so the window library keeps the system's own.
  if(NOT VANTREL_SANITIZE AND NOT VANTREL_FUZZ)
    target_link_options(${program} PRIVATE -static-libstdc++ LINKER:--exclude-libs,libstdc++.a)
  endif()
endfunction()
