# The installed layout, as the device installs the game: the program, its level file, the
# platform's libraries, the installer stand-in and Tollsen together in one folder of their own
# (the program reads its level from its own folder), and a link to the program among the games'
# commands (FHS and Debian keep games in games/ and their private files in lib/games/), where the
# commands that go with the game belong too. Everything is one install component, so one package
# carries all of it. Only the emulated handheld installs this way: the Windows build ships as a
# zip, the browser's as a site.
include(GNUInstallDirs)

set(VANTREL_INSTALL_PROGRAMDIR lib/games/vantrel CACHE STRING
    "Folder (under the install prefix) of the program, its level file and its libraries")
set(VANTREL_INSTALL_GAMESDIR games CACHE STRING
    "Folder (under the install prefix) of the link that starts the game")
set(VANTREL_INSTALL_LEVELDIR ${CMAKE_INSTALL_DATADIR}/games/vantrel/levels CACHE STRING
    "Folder (under the install prefix) of the levels that come with the game")
set(vantrel_installs_program_folder TRUE)
if(WIN32 OR EMSCRIPTEN)
  set(vantrel_installs_program_folder FALSE)
endif()

# The way from the games' commands to the program's folder: the target of each command's link.
file(RELATIVE_PATH vantrel_games_to_program ${CMAKE_INSTALL_PREFIX}/${VANTREL_INSTALL_GAMESDIR}
     ${CMAKE_INSTALL_PREFIX}/${VANTREL_INSTALL_PROGRAMDIR})
# And from the program to the levels, where `vantrel --level NAME` looks for them.
file(RELATIVE_PATH vantrel_program_to_levels ${CMAKE_INSTALL_PREFIX}/${VANTREL_INSTALL_PROGRAMDIR}
     ${CMAKE_INSTALL_PREFIX}/${VANTREL_INSTALL_LEVELDIR})

# vantrel_install_in_program_folder([TARGETS <targets...>] [FILES <files...>])
# Each installed binary finds its neighbours through the RPATH $ORIGIN alone, wherever the folder
# is put. It is linked with that RPATH in the build too (bin/ holds the same neighbours): an RPATH
# rewritten at install time is padded in the build with empty entries, and an empty entry is the
# current folder, from which a program started in a downloaded level's folder would load code.
function(vantrel_install_in_program_folder)
  cmake_parse_arguments(I "" "" "TARGETS;FILES" ${ARGN})
  if(NOT vantrel_installs_program_folder)
    return()
  endif()
  if(I_TARGETS)
    set_target_properties(${I_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN"
                                                  BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${I_TARGETS} RUNTIME DESTINATION ${VANTREL_INSTALL_PROGRAMDIR}
                                 LIBRARY DESTINATION ${VANTREL_INSTALL_PROGRAMDIR})
  endif()
  if(I_FILES)
    install(FILES ${I_FILES} DESTINATION ${VANTREL_INSTALL_PROGRAMDIR})
  endif()
endfunction()

# vantrel_install_game_link(<program target>)
# <gamesdir>/<name>: a relative link to the program in its folder. Started through it, the program
# still finds its folder and its libraries, since the kernel resolves the link for /proc/self/exe.
# The commands that go with the game install the same way: the program in the folder, the link.
function(vantrel_install_game_link target)
  if(NOT vantrel_installs_program_folder)
    return()
  endif()
  set(gamesdir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VANTREL_INSTALL_GAMESDIR}")
  set(name $<TARGET_FILE_NAME:${target}>)
  install(CODE "
    file(MAKE_DIRECTORY \"${gamesdir}\")
    message(STATUS \"Installing: ${gamesdir}/${name}\")
    file(CREATE_LINK \"${vantrel_games_to_program}/${name}\" \"${gamesdir}/${name}\" SYMBOLIC)")
endfunction()
