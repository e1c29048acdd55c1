# Fails when a file includes what its layer may not. Run as: cmake -DROOT=<source tree> -P
# CheckLayers.cmake
#   - the product (app, game, level, render, device, setup) reaches the platform only through the
#     API headers in platform/include, never through a platform folder's own headers;
#   - each product folder includes, of the other product folders, only what the design gives it
#     (docs/architecture.md says why): game the aim, the feedback and the level loader and no API
#     header; level the board; render the aim, the shell's state, the board, the bubble and the
#     resource ids; device and setup nothing; app, the top, everything;
#   - the platform includes nothing of the product;
#   - platform/machine, the ground floor, includes no other platform folder and no API header;
#   - the DLL stand-ins and device programs include nothing of the emulator front end;
#   - the platform's own headers are named from one root, platform/ ("machine/Trace.h"), never
#     as "platform/machine/Trace.h".
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

set(dll_folders "coredll|aygshell|ddraw|handset|wceload|win32")
set(platform_folders "platform|machine|emulator|${dll_folders}")
set(product_folders "app|game|level|render|device|setup|resources")
set(api_headers "windows|ddraw|aygshell|ce_setup|HandsetSdk|win/[a-z]+")
set(product "\"(${product_folders})/")

# Triples: the folders, what their files may not include, and what of that they still may ("-":
# nothing).
set(rules
  "app game level render device setup" "\"(${platform_folders})/" "-"
  "game" "${product}|<(${api_headers})\\.h>"
  "\"(game/|app/AimControl\\.h|device/Feedback\\.h|level/LevelLoader\\.h)"
  "level" "${product}" "\"(level/|game/Board\\.h)"
  "render" "${product}"
  "\"(render/|app/AimControl\\.h|app/ShellState\\.h|game/Board\\.h|game/Bubble\\.h|resources/resource\\.h)"
  "device" "${product}" "\"device/"
  "setup" "${product}" "-"
  "platform" "${product}" "-"
  "platform/machine" "\"(platform/|emulator/|(${dll_folders})/)|<(${api_headers})\\.h>" "-"
  "platform/coredll platform/aygshell platform/ddraw platform/handset platform/wceload platform/win32"
  "\"(platform/)?emulator/" "-"
  "platform tests bench tools" "#[ \t]*include[ \t]*\"platform/" "-")

set(violations 0)
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 3)
  list(GET rules ${index} folders)
  math(EXPR next "${index} + 1")
  list(GET rules ${next} forbidden)
  math(EXPR next "${index} + 2")
  list(GET rules ${next} allowed)
  separate_arguments(folders)
  foreach(folder ${folders})
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp"
                              "${ROOT}/${folder}/*.c")
    foreach(source ${sources})
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      if(name MATCHES "^tests/layers/") # the check's own fixtures of wrong includes
        continue()
      endif()
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
      foreach(line ${includes})
        if(line MATCHES "${forbidden}" AND (allowed STREQUAL "-" OR NOT line MATCHES "${allowed}"))
          string(STRIP "${line}" line)
          message("${name}: ${line}: ${folder} may not include that")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} layer violations")
endif()
message("layers: no violations")
