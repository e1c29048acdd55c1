# Fails when a layer includes one above it. Run as: cmake -DROOT=<source tree> -P CheckLayers.cmake
#   - the product (app, game, level, render, device, setup) reaches the platform only through the
#     API headers in platform/include, never through a platform folder's own headers;
#   - platform/machine, the ground floor, includes no other platform folder and no API header;
#   - the DLL stand-ins and device programs include nothing of the emulator front end;
#   - the platform's own headers are named from one root, platform/ ("machine/Trace.h"), never
#     as "platform/machine/Trace.h".
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

set(dll_folders "coredll|aygshell|ddraw|handset|wceload|win32")
set(platform_folders "platform|machine|emulator|${dll_folders}")
set(api_headers "windows|ddraw|aygshell|ce_setup|win/[a-z]+")

set(rules
  "app game level render device setup" "\"(${platform_folders})/"
  "platform/machine" "\"(platform/|emulator/|(${dll_folders})/)|<(${api_headers})\\.h>"
  "platform/coredll platform/aygshell platform/ddraw platform/handset platform/wceload platform/win32"
  "\"(platform/)?emulator/"
  "platform tests bench tools" "#[ \t]*include[ \t]*\"platform/")

set(violations 0)
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  list(GET rules ${index} folders)
  math(EXPR next "${index} + 1")
  list(GET rules ${next} forbidden)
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
        if(line MATCHES "${forbidden}")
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
