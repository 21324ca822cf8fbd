# Starts or ends the Wine session that the tests share.
#   cmake -DACTION=start|stop -DWINEPREFIX=... -DWINE=... -DWINESERVER=... -DSETTINGS=...
#         [-DPORTS_REG=...] [-DKEEPER=...] [-DSEAT_PREFIXES=...] -P wine-session.cmake
# (wine-seat.cmake includes it for a seat's session, with X_DISPLAY set to the seat's display and
# PIN to the taskset command that keeps the session on the seat's core, if it has one.)
# PORTS_REG: a registry file that a new prefix takes before its first session, which pins the COM
# ports to the simulated ones (Wine reads the port definitions when a session starts).
# SEAT_PREFIXES: the seats' prefixes (see wine-seat.cmake), copied from this one where missing
# before its session starts, so that they start as this one was made or left.
# Wine's daemons inherit the standard handles of whoever starts them; they are started through
# sh with their output in a log file, or ctest would wait for them to exit.
set(log ${WINEPREFIX}.log)
set(env ${PIN} env WINEPREFIX=${WINEPREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=")
if(X_DISPLAY)
  list(APPEND env DISPLAY=${X_DISPLAY})
endif()

function(run_detached)
  string(REPLACE ";" " " cmd "${ARGN}")
  execute_process(COMMAND sh -c "${cmd} </dev/null >>'${log}' 2>&1" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "'${cmd}' exited with ${rc}; see ${log}")
  endif()
endfunction()

if(ACTION STREQUAL "stop")
  run_detached(${env} ${WINESERVER} -k)
  return()
endif()

if(NOT EXISTS ${WINEPREFIX}/system.reg)
  message(STATUS "making the Wine prefix ${WINEPREFIX}")
  run_detached(${env} ${WINE} wineboot --init)
  run_detached(${env} ${WINESERVER} -w)
  string(REPLACE "/" "\\\\" settings "Z:${SETTINGS}")
  run_detached(${env} ${WINE} regedit /S "'${settings}'")
  if(PORTS_REG AND EXISTS ${PORTS_REG})
    string(REPLACE "/" "\\" ports "Z:${PORTS_REG}")
    run_detached(${env} ${WINE} regedit /S "'${ports}'")
  endif()
  # Debian's Wine does not load its own fonts folder; copied, dialogs get the metrics of Windows.
  file(GLOB fonts /usr/share/wine/fonts/*.ttf)
  if(fonts)
    file(COPY ${fonts} DESTINATION ${WINEPREFIX}/drive_c/windows/Fonts)
  endif()
  run_detached(${env} ${WINESERVER} -k)
  run_detached(${env} ${WINESERVER} -w)
endif()

foreach(seat_prefix IN LISTS SEAT_PREFIXES)
  if(NOT EXISTS ${seat_prefix}/system.reg)
    message(STATUS "copying the Wine prefix to ${seat_prefix}")
    file(REMOVE_RECURSE ${seat_prefix})
    get_filename_component(seat ${seat_prefix} DIRECTORY)
    file(MAKE_DIRECTORY ${seat})
    execute_process(COMMAND cp -a ${WINEPREFIX} ${seat_prefix} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot copy ${WINEPREFIX} to ${seat_prefix}")
    endif()
    # Wine links the user's Documents, Desktop and the like to the home folder; a seat's are
    # folders of its own, so that no two sessions write one folder at once.
    file(GLOB user_folders ${seat_prefix}/drive_c/users/*/*)
    foreach(folder IN LISTS user_folders)
      if(IS_SYMLINK ${folder})
        file(REMOVE ${folder})
        file(MAKE_DIRECTORY ${folder})
      endif()
    endforeach()
  endif()
endforeach()

run_detached(${env} ${WINESERVER} -p)
# KEEPER: a program that keeps the session's desktop in use until the session ends, so that
# programs started one after another do not each wait for a new desktop (see the program).
if(KEEPER)
  string(REPLACE ";" " " keep "${env};${WINE};'${KEEPER}'")
  execute_process(COMMAND sh -c "${keep} </dev/null >>'${log}' 2>&1 &")
endif()
run_detached(${env} ${WINE} rundll32 user32.dll,GetDesktopWindow)
