# Starts or ends a seat: an Xvfb display of its own, with the Wine session of the seat's prefix on it.
#   cmake -DACTION=start|stop -DSEAT=folder -DWINE=... -DWINESERVER=... [-DKEEPER=...] [-DCORE=n]
#         -P wine-seat.cmake
# The prefix (SEAT/wineprefix) is a copy of the run's own, made by the wine_start fixture; the
# display's name goes to SEAT/display, which cmake/wine-run.sh reads.
# CORE=n (n > 0): the display, the session and the seat's tests all run on one core, the n-th
# from the end of those this process may use, unless a one-core seat of another run on this
# machine holds that one: then the next free one from the end (a lock file of the host's, held by
# the seat's Xvfb, tells). Its number goes to SEAT/core, which wine-run.sh reads.
set(xvfb_pid ${SEAT}/xvfb.pid)
set(display_file ${SEAT}/display)
set(core_file ${SEAT}/core)

# Ends the seat's Xvfb of an earlier start, if it still runs.
function(end_xvfb)
  if(EXISTS ${xvfb_pid})
    file(STRINGS ${xvfb_pid} pid LIMIT_COUNT 1)
    if(pid MATCHES "^[0-9]+$")
      execute_process(COMMAND kill ${pid} OUTPUT_QUIET ERROR_QUIET)
    endif()
    file(REMOVE ${xvfb_pid})
  endif()
  file(REMOVE ${display_file})
endfunction()

set(WINEPREFIX ${SEAT}/wineprefix)
if(ACTION STREQUAL "stop")
  include(${CMAKE_CURRENT_LIST_DIR}/wine-session.cmake)
  end_xvfb()
  return()
endif()

end_xvfb()
file(REMOVE ${core_file})
if(NOT EXISTS ${WINEPREFIX}/system.reg)
  message(FATAL_ERROR "the seat has no Wine prefix: ${WINEPREFIX} (the wine_start fixture copies it)")
endif()
# Xvfb picks a free display and writes its number to descriptor 3 once it accepts clients. It is
# started through sh with its output in a log file, or ctest would wait for it to exit.
set(screen "1280x1024x24")   # as the run's own display (scripts/test.sh)
set(xvfb "Xvfb -displayfd 3 -screen 0 ${screen} -nolisten tcp 3>'${display_file}.new' </dev/null >>'${SEAT}/xvfb.log' 2>&1")
if(CORE GREATER 0)
  # The allowed cores from the n-th from the end on, then the rest from the end.
  execute_process(COMMAND python3 -c
    "import os; c = sorted(os.sched_getaffinity(0)); i = -${CORE} % len(c); print(' '.join(map(str, c[i::-1] + c[:i:-1])))"
    OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT cores MATCHES "^[0-9 ]+$")
    message(FATAL_ERROR "cannot tell which cores this run may use")
  endif()
  # Two runs on one machine would otherwise put their one-core seats on the same cores, where
  # each program takes twice as long (the display fuzzer's inputs passed its 10 s hang limit so).
  # The lock is Xvfb's open file: it lasts as long as the seat, and no longer. With every core
  # taken, the first is shared.
  string(REGEX MATCH "^[0-9]+" first "${cores}")
  execute_process(COMMAND sh -c
    "(for core in ${cores}; do exec 9>/tmp/tessel-seat-core-$core.lock; if flock -n 9; then echo $core >'${core_file}.new'; exec taskset -c $core ${xvfb}; fi; done; exec 9>&-; echo ${first} >'${core_file}.new'; exec taskset -c ${first} ${xvfb}) & echo $! >'${xvfb_pid}'")
else()
  execute_process(COMMAND sh -c "${xvfb} & echo $! >'${xvfb_pid}'")
endif()
foreach(tenth RANGE 300)
  if(EXISTS ${display_file}.new)
    file(STRINGS ${display_file}.new number LIMIT_COUNT 1)
    if(number MATCHES "^[0-9]+$")
      break()
    endif()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
if(NOT number MATCHES "^[0-9]+$")
  end_xvfb()
  message(FATAL_ERROR "Xvfb gave no display within 30 s; see ${SEAT}/xvfb.log")
endif()
file(REMOVE ${display_file}.new)
set(X_DISPLAY :${number})
set(PIN "")
if(EXISTS ${core_file}.new)
  file(STRINGS ${core_file}.new core LIMIT_COUNT 1)
  file(REMOVE ${core_file}.new)
  set(PIN taskset -c ${core})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/wine-session.cmake)
# Written last: the seat is ready for its tests once the display's file is there.
if(PIN)
  file(WRITE ${core_file} "${core}\n")
endif()
file(WRITE ${display_file} "${X_DISPLAY}\n")
