# The browser build (emscripten): the libraries Debian ships only for the host come from the cache
# that scripts/web-libraries fills once, and the program is linked twice: as the page
# (build/web/site/) and as a Node program for headless parity runs against the native build.

execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-libraries
                OUTPUT_VARIABLE web_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE web_libraries_result)
if(NOT web_libraries_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-libraries failed")
endif()

function(web_library name file includes)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/${file}
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()
web_library(ZLIB::ZLIB libz.a ${web_prefix}/include)
web_library(PNG::PNG libpng16.a ${web_prefix}/include)
set_property(TARGET PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
web_library(Freetype::Freetype libfreetype.a ${web_prefix}/include/freetype2)
set_property(TARGET Freetype::Freetype PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

set(VANTREL_WEB_SITE ${CMAKE_BINARY_DIR}/site)
find_program(ZOPFLI zopfli REQUIRED)

# Bulk memory everywhere: copies and fills become memory.copy and memory.fill instead of loops and,
# from 512 bytes, calls out to JavaScript's copyWithin. Every browser the page targets has it
# (Chrome and Edge 75, Firefox 79, Safari 15). With it, thread-local variables would need atomics
# and shared memory, which the page has no use for: the program runs on one thread, where they are
# plain variables, as the compiler makes them in code without bulk memory. The few sources that
# have them are built so (VANTREL_THREAD_LOCAL_OPTIONS).
add_compile_options(-mbulk-memory)
set(VANTREL_THREAD_LOCAL_OPTIONS -mno-bulk-memory)

# Link-time optimization: the frame's code spans the product's and the handheld's libraries, and
# inlined across them it ran up to a third faster (docs/performance.md), in a smaller wasm. The
# embedded resources are symbols defined in assembly, which link-time objects cannot carry; that
# one source is compiled as usual.
add_compile_options(-flto)
add_link_options(-flto)
set(VANTREL_ASSEMBLY_OPTIONS -fno-lto)

# Resource ids are told from pointers by being below 64 KiB, so static data starts above that. The
# message loop and the About box's modal loop wait as written: asyncify lets them yield to the host
# (in emscripten_sleep, and in the page's own wait).
set(web_page_library ${PROJECT_SOURCE_DIR}/platform/emulator/backends/web/site/library_vantrel.js)
#
# Asyncify must take every indirect call for one that may reach the wait, so it instruments each
# function that makes one and all their callers, which doubled the cost of a frame: whatever
# allocates (operator new may call a new-handler), traces (the trace's sink) or draws (ddraw's hooks
# into the window system). None of these can reach the wait: no new-handler is ever installed, the
# sink only writes the line, and ddraw calls nothing that sends or dispatches messages. Names are
# the functions' after optimization ('.' for a space).
set(web_never_waiting operator.new* machine::TraceRecord::* IDirectDraw* ddraw::*)
list(JOIN web_never_waiting "," web_never_waiting)
set(web_link_options -sGLOBAL_BASE=65536 -sASYNCIFY -sASYNCIFY_IMPORTS=vantrel_page_wait
                     "-sASYNCIFY_REMOVE=[${web_never_waiting}]" -sALLOW_MEMORY_GROWTH=1
                     -sEXIT_RUNTIME=1 -sASYNCIFY_STACK_SIZE=65536
                     "SHELL:--js-library ${web_page_library}")

# vantrel_node_program(<target>): <target>, linked as the page's program is, becomes a Node program
# (bin/<target>.js) that reads and writes the host's files.
function(vantrel_node_program target)
  target_link_options(${target} PRIVATE ${web_link_options} -sNODERAWFS -sENVIRONMENT=node
                                        -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                             LINK_DEPENDS ${web_page_library})
  add_dependencies(${target} vantrel_level_files)
endfunction()

# vantrel_web_programs(<target>): <target> becomes the page's program; <target>_node, from the same
# sources and libraries, is its Node twin.
function(vantrel_web_programs target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${source_dir}/)

  add_executable(${target}_node ${sources})
  target_link_libraries(${target}_node PRIVATE ${libraries})
  vantrel_node_program(${target}_node)
  set_target_properties(${target}_node PROPERTIES OUTPUT_NAME ${target})

  set(shell ${PROJECT_SOURCE_DIR}/platform/emulator/backends/web/site)
  set(packed "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources/Level-0.txt@/vantrel/Level-0.txt")
  # The page's fonts, at the paths the emulator opens, hold only what the chrome can show.
  web_fonts(fonts)
  foreach(font ${fonts})
    get_filename_component(name ${font} NAME)
    list(APPEND packed "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/dejavu/${name}")
  endforeach()
  target_link_options(${target} PRIVATE ${web_link_options} -sENVIRONMENT=web ${packed}
                                        "SHELL:--pre-js ${shell}/page.js"
                                        "SHELL:--pre-js ${shell}/levels.js" --emit-symbol-map)
  file(GLOB icons ${PROJECT_SOURCE_DIR}/resources/web/*.png)
  set(site_sources ${shell}/index.html ${shell}/sw.js ${shell}/vantrel.webmanifest ${icons})
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VANTREL_WEB_SITE}
                        LINK_DEPENDS "${shell}/library_vantrel.js;${shell}/page.js;${shell}/levels.js;${site_sources};${fonts}")
  add_dependencies(${target} vantrel_web_fonts)
  # The function names (for bench/web-size) stay out of the site.
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E rename ${VANTREL_WEB_SITE}/${target}.js.symbols
                             ${CMAKE_BINARY_DIR}/${target}.symbols
                     COMMAND node ${PROJECT_SOURCE_DIR}/tools/web/finish-site.js ${VANTREL_WEB_SITE}
                             ${shell} ${PROJECT_SOURCE_DIR}/resources/web ${ZOPFLI})
endfunction()

# web_fonts(<list>): the DejaVu fonts cut down (fonttools' pyftsubset) to the characters of the
# resources' strings and the chrome's own, which tools/web/chrome-characters.js collects; the
# glyphs, their hinting and the layout tables stay as they are, so text draws as natively (the
# glyph names and the name table's records past the copyright and the names go).
function(web_fonts out)
  find_program(VANTREL_PYFTSUBSET pyftsubset REQUIRED)
  set(characters ${CMAKE_BINARY_DIR}/fonts/characters.txt)
  set(chrome ${PROJECT_SOURCE_DIR}/platform/emulator/Chrome.cpp)
  set(resource_script ${PROJECT_SOURCE_DIR}/resources/vantrel.rc)
  set(collect ${PROJECT_SOURCE_DIR}/tools/web/chrome-characters.js)
  add_custom_command(OUTPUT ${characters}
                     COMMAND node ${collect} ${resource_script} ${chrome} > ${characters}
                     DEPENDS ${collect} ${resource_script} ${chrome} VERBATIM)
  set(fonts)
  foreach(name DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(font ${CMAKE_BINARY_DIR}/fonts/${name})
    add_custom_command(OUTPUT ${font}
                       COMMAND ${VANTREL_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${name}
                               --text-file=${characters} --output-file=${font} --layout-features=*
                               --notdef-outline
                       DEPENDS ${characters} /usr/share/fonts/truetype/dejavu/${name} VERBATIM)
    list(APPEND fonts ${font})
  endforeach()
  if(NOT TARGET vantrel_web_fonts)
    add_custom_target(vantrel_web_fonts DEPENDS ${fonts})
  endif()
  set(${out} ${fonts} PARENT_SCOPE)
endfunction()
