# Build and test helpers shared by every component.
#
# The 64-bit build runs its test programs under wine64 in one prefix inside the build folder;
# the 32-bit build cannot run them: it builds what ships and runs only host-side checks on it,
# such as the export tables (see ts_build_what_ships).

if(TS_ARCH STREQUAL "x86_64")
  set(TS_RUN_WINE_TESTS ON)
else()
  set(TS_RUN_WINE_TESTS OFF)
endif()

# Resources of the Wine session that test programs in different processes share, as ctest's
# RESOURCE_LOCK names (besides trace_viewer, the trace output tests' viewers; see
# Comp/util/tests/trace.cmake):
# - the simulated amplifier's fixed serial numbers (417A-0001, 417A-0002): the driver holds a
#   session-wide "in use" mutex named for the serial while a process has the amplifier open
#   (the in-process controller tests give theirs a serial of the process's own instead);
# - the telegraph: Corvane.exe answers every telegraph scan of the session and broadcasts its
#   reconnects, so the programs that run it and the tests that listen take turns.
set(TS_AMPLIFIER_SERIAL_LOCK amplifier_serials)
set(TS_TELEGRAPH_LOCK telegraph)

set(TS_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# wine64 with the address layout fixed (see the script).
set(TS_WINE ${CMAKE_SOURCE_DIR}/cmake/wine64.sh)
set(TS_WINESERVER /usr/lib/wine/wineserver)
if(TS_RUN_WINE_TESTS)
  # A list, prepended by ctest to every test whose command is a target: the run's prefix, or the
  # seat's of a test that needs the desktop to itself (see ts_own_desktop).
  set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${TS_WINEPREFIX} ${TS_WINE})
endif()
set(TS_WINE_ENV WINEPREFIX=${TS_WINEPREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=)

# Seats. A test that needs the pointer, the keyboard, the foreground or the screen's pixels to
# itself (OWN_DESKTOP) runs alone on a seat: an Xvfb display with a Wine prefix and server of its
# own, beside the other tests, which share the session of the run's own display. Such tests mostly
# wait on Wine, windows and timers, so two seats halve the time they take one after another, even
# on two cores. TS_SEAT2_TESTS take the second seat (half of that time on two cores); every test
# not listed for another seat takes the first, which keeps together those that take turns at the
# simulated COM ports anyway. The third and fourth seats are the scope display's fuzzer's: its
# smoke run, in two halves at once, each on a core of its own (TS_ONE_CORE_SEATS; whole, in the
# run's session, it took 650-750 s beside the other tests on eight cores, longer than either
# seat's run). The fifth is the debug output watchers' (TS_SEAT5_TESTS).
set(TS_SEATS seat1 seat2 seat3 seat4 seat5)
set(TS_SEAT2_TESTS
    corvane_sheet_tests qm417scope_program_startup_tests corvane_live_input_tests
    corvane_live_poll_tests corvane_live_modes_tests corvane_main_window_tests
    corvane_small_dialog_tests corvane_live_files_tests corvane_live_window_tests
    corvane_ui_tests qm417scope_program_link_tests corvane_program_tests commondlg_tests)
set(TS_SEAT3_TESTS scope_fuzz_smoke_0_9999)
set(TS_SEAT4_TESTS scope_fuzz_smoke_10000_19999)
# The tests that watch the debug output (a trace viewer or a monitor of their own) run one after
# another on a seat of their own, away from the programs of the other tests, which write to the
# debug output whenever a viewer is there. Wine's OutputDebugString holds the viewer's objects
# open while it waits (up to 10 s, one writer at a time) for the viewer to take a line: a viewer
# that ends while programs of other tests are writing leaves objects that the queued writers keep
# alive for each other, and from then on every line written in the session takes 10 s. (Seen on a
# busy run: the telegraph, HID and USB transport tests then ran out of time.) Tests on the other
# seats watch only their own programs, as a seat runs one test at a time. With time to spare, the
# seat also takes a test that needs the desktop (the last of the list).
set(TS_SEAT5_TESTS
    util_trace_output corvane_startup_tests corvane_crash_scenarios tsscope32_trace_tests
    qm417scope_device_trace_tests corvane_routing_tests)
# Seats whose display, Wine server and tests all run on one core, each its own (the last allowed,
# the one before it, ...). A Wine program talks to its server and its display in many short round
# trips, which on these virtual machines cost several times more when the two ends run on
# different cores, as each wakes an idle one: the fuzzer's first 2,000 inputs take 9 s on one core
# and 41 s on two. The fuzzer is one thread that waits for nothing else; the seat tests are not
# pinned, as they time real input and programs that run beside each other.
set(TS_ONE_CORE_SEATS seat3 seat4)
# The locks of what the host shares, not a Wine session (the simulated COM ports, the report
# server's port): a test on a seat keeps these; the others are its seat's alone.
set(TS_HOST_LOCKS serialports reportport)

# One Wine session for the whole ctest run: started (and the prefix made, once) before the
# first Windows test, ended after the last one even when tests fail; and one for each seat, on
# its own display.
function(ts_wine_session_fixture)
  if(NOT TS_RUN_WINE_TESTS)
    return()
  endif()
  add_executable(wine_desktop_keeper WIN32 ${CMAKE_SOURCE_DIR}/cmake/wine-desktop-keeper.c)
  set(seat_prefixes "")
  foreach(seat IN LISTS TS_SEATS)
    list(APPEND seat_prefixes ${CMAKE_BINARY_DIR}/${seat}/wineprefix)
  endforeach()
  foreach(action start stop)
    add_test(NAME wine_${action}
      COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DWINEPREFIX=${TS_WINEPREFIX}
              -DWINE=${TS_WINE} -DWINESERVER=${TS_WINESERVER}
              -DKEEPER=$<TARGET_FILE:wine_desktop_keeper>
              -DSETTINGS=${CMAKE_SOURCE_DIR}/cmake/wine-settings.reg
              -DPORTS_REG=${CMAKE_BINARY_DIR}/serial-ports/ports.reg
              "-DSEAT_PREFIXES=${seat_prefixes}"
              -P ${CMAKE_SOURCE_DIR}/cmake/wine-session.cmake)
    foreach(seat IN LISTS TS_SEATS)
      list(FIND TS_ONE_CORE_SEATS ${seat} core)
      math(EXPR core "${core} + 1")   # 0: any core; n: the n-th allowed core from the end
      add_test(NAME ${seat}_${action}
        COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DSEAT=${CMAKE_BINARY_DIR}/${seat} -DCORE=${core}
                -DWINE=${TS_WINE} -DWINESERVER=${TS_WINESERVER}
                -DKEEPER=$<TARGET_FILE:wine_desktop_keeper>
                -P ${CMAKE_SOURCE_DIR}/cmake/wine-seat.cmake)
    endforeach()
  endforeach()
  # A program that a Wine program starts also runs with the address layout fixed: its personality
  # is ADDR_NO_RANDOMIZE (0x0040000) and nothing else.
  add_test(NAME wine_layout_fixed
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/wine-layout-check.sh ${TS_WINEPREFIX} ${TS_WINE}
            $<TARGET_FILE:wine_desktop_keeper>)
  set_tests_properties(wine_layout_fixed PROPERTIES FIXTURES_REQUIRED WINEPREFIX
                       PASS_REGULAR_EXPRESSION "personality 00040000")
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP WINEPREFIX TIMEOUT 300)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP WINEPREFIX)
  foreach(seat IN LISTS TS_SEATS)
    set_tests_properties(${seat}_start PROPERTIES FIXTURES_SETUP ${seat} FIXTURES_REQUIRED WINEPREFIX
                                                  RESOURCE_LOCK ${seat} TIMEOUT 120)
    set_tests_properties(${seat}_stop PROPERTIES FIXTURES_CLEANUP ${seat} FIXTURES_REQUIRED WINEPREFIX
                                                 RESOURCE_LOCK ${seat})
  endforeach()
endfunction()

# ts_seat_of(test var): the folder of the seat on which the test runs when it needs the desktop to
# itself, for commands that name the seat's prefix themselves.
function(ts_seat_of test var)
  list(GET TS_SEATS 0 found)
  foreach(seat IN LISTS TS_SEATS)
    string(TOUPPER ${seat} list)
    if(test IN_LIST TS_${list}_TESTS)
      set(found ${seat})
    endif()
  endforeach()
  set(${var} ${CMAKE_BINARY_DIR}/${found} PARENT_SCOPE)
endfunction()

# ts_own_desktop(test...): the tests run alone on their seat, in its session and on its display
# (cmake/wine-run.sh reads TS_SEAT_DIR). They keep only their locks of what the host shares: what
# a session shares (the clipboard, the trace viewers, named objects, the registry) is theirs alone.
function(ts_own_desktop)
  if(NOT TS_RUN_WINE_TESTS)
    return()
  endif()
  foreach(test IN LISTS ARGN)
    ts_seat_of(${test} seat_dir)
    get_filename_component(seat ${seat_dir} NAME)
    get_test_property(${test} RESOURCE_LOCK locks)
    set(kept ${seat})
    foreach(lock IN LISTS locks)
      if(lock IN_LIST TS_HOST_LOCKS)
        list(APPEND kept ${lock})
      endif()
    endforeach()
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${kept}" COST 1000)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${seat})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT TS_SEAT_DIR=${seat_dir})
  endforeach()
endfunction()

# Seconds the longest tests that run in the run's own session take on an 8-core run. ctest starts
# tests in order of cost, which a clean clone does not know: these start first, beside the seats'
# tests (which start before everything, as each seat's run of them is the longest), so that none of
# them is left to end the run alone.
set(TS_LONG_TEST_SECONDS
    tsscope32_replacement_tests=100 tsscope32_tests=85
    qm417scope_device_tests=85 corvane_tests=80 tsscope32_replacement_heap=70
    corvane_glider_tests=50 corvane_telegraph_tests=40)

# ts_add_test(NAME name COMMAND target-or-program args...
#             [OWN_DESKTOP | RUN_SERIAL] [RESOURCE_LOCK res...] [FIXTURES fixture...] [TIMEOUT s]
#             [ENVIRONMENT k=v...])
# A Windows test: registered in the 64-bit build only, inside the Wine session; alone on a seat
# with OWN_DESKTOP (real input, the foreground, the screen's pixels; see ts_own_desktop); with
# nothing at all beside it with RUN_SERIAL, for a test that other tests' load would make late.
function(ts_add_test)
  cmake_parse_arguments(T "OWN_DESKTOP;RUN_SERIAL" "NAME;TIMEOUT" "COMMAND;RESOURCE_LOCK;FIXTURES;ENVIRONMENT" ${ARGN})
  if(NOT TS_RUN_WINE_TESTS)
    return()
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED "WINEPREFIX;${T_FIXTURES}")
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  foreach(entry IN LISTS TS_LONG_TEST_SECONDS)
    if(entry MATCHES "^${T_NAME}=([0-9]+)$")
      set_tests_properties(${T_NAME} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_ENVIRONMENT)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  # A test under the trace viewers' lock watches the debug output: it takes a seat as well (see
  # TS_SEAT5_TESTS).
  if(T_OWN_DESKTOP OR "trace_viewer" IN_LIST T_RESOURCE_LOCK)
    ts_own_desktop(${T_NAME})
  endif()
  if(T_RUN_SERIAL)
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL ON)
  endif()
endfunction()

# Nearly every test source parses the Win32 headers and GoogleTest, which take longer to compile
# than most tests: every test program shares one precompiled header of them. Off
# (-DTS_PRECOMPILED_HEADERS=OFF) a source that forgot an include shows.
option(TS_PRECOMPILED_HEADERS "share precompiled headers between the test programs" ON)
function(ts_test_pch target)
  if(NOT TS_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET ts_test_pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ts_test_pch.cpp CONTENT "// the precompiled header's own source\n")
    add_library(ts_test_pch OBJECT ${CMAKE_BINARY_DIR}/ts_test_pch.cpp)
    target_link_libraries(ts_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(ts_test_pch PRIVATE <windows.h> <commctrl.h> <gtest/gtest.h>
                              <string> <vector> <functional> <memory> <algorithm>)
  endif()
  target_precompile_headers(${target} REUSE_FROM ts_test_pch)
endfunction()

# ts_precompile_the_rest([dir]), called once at the end of the top level: every other program and
# library shares one precompiled header of the Win32 headers, which most of their sources parse.
function(ts_precompile_the_rest)
  if(NOT TS_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARGC)
    set(dir ${ARGV0})
  else()
    set(dir ${CMAKE_SOURCE_DIR})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ts_pch.cpp CONTENT "// the precompiled header's own source\n")
    add_library(ts_pch OBJECT ${CMAKE_BINARY_DIR}/ts_pch.cpp)
    target_precompile_headers(ts_pch PRIVATE <windows.h> <string> <vector>)
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(shared ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${target} SOURCES)
    if(sources MATCHES "\\.c(;|$)")   # the header is C++'s: a C program keeps none
      set(shared ON)
    endif()
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT own AND NOT shared AND NOT target STREQUAL "ts_pch")
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ts_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${subdir})
    if(NOT rel MATCHES "^\\.\\.")   # not GoogleTest's own
      ts_precompile_the_rest(${subdir})
    endif()
  endforeach()
endfunction()

# ts_gtest(target SOURCES files... [LIBS libs...] [ARGS args...] and any ts_add_test option)
# A GoogleTest program, built in both builds and run in the 64-bit one.
function(ts_gtest target)
  cmake_parse_arguments(G "OWN_DESKTOP;RUN_SERIAL" "TIMEOUT" "SOURCES;LIBS;ARGS;RESOURCE_LOCK;FIXTURES;ENVIRONMENT" ${ARGN})
  add_executable(${target} ${G_SOURCES})
  target_link_libraries(${target} PRIVATE ${G_LIBS} GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/Comp/testsupport)
  ts_test_pch(${target})
  set(extra "")
  foreach(opt OWN_DESKTOP RUN_SERIAL)
    if(G_${opt})
      list(APPEND extra ${opt})
    endif()
  endforeach()
  foreach(opt TIMEOUT RESOURCE_LOCK FIXTURES ENVIRONMENT)
    if(G_${opt})
      list(APPEND extra ${opt} ${G_${opt}})
    endif()
  endforeach()
  ts_gtest_entry(${target} ${target} ${G_ARGS} ${extra})
endfunction()

# ts_gtest_entry(name target [args...] and any ts_add_test option)
# A ctest test that runs a GoogleTest program of ts_gtest with the arguments, for example one
# --gtest_filter share of its cases, so that a long program spreads over several cores or a few
# of its cases run under a lock that the rest do not need.
function(ts_gtest_entry name target)
  ts_add_test(NAME ${name} COMMAND ${target} ${ARGN})
  if(TS_RUN_WINE_TESTS)
    # Judged by GoogleTest's own summary, not only the exit code: a program that dies inside
    # Wine can still exit 0, but it never prints the closing PASSED line.
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  endif()
endfunction()

# ts_exports(target [X86_64 link.def] [X86_64_IMPORT import.def] [I686 link.def] [I686_IMPORT import.def])
# (Relative paths are taken from the current source folder; generated files may be given whole.)
# Export names and ordinals of a DLL from .def files. On i686 the import library that ld writes
# cannot serve stdcall callers, so it is rebuilt from the import .def with dlltool; on x86_64 an
# import .def is given where callers bind by ordinal (ld's import library binds by name).
function(ts_exports target)
  cmake_parse_arguments(E "" "X86_64;X86_64_IMPORT;I686;I686_IMPORT" "" ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(TS_ARCH STREQUAL "x86_64" AND E_X86_64)
    target_sources(${target} PRIVATE ${E_X86_64})
    if(E_X86_64_IMPORT)
      get_filename_component(import_def ${E_X86_64_IMPORT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_DLLTOOL} -d ${import_def} -l $<TARGET_LINKER_FILE:${target}>
        COMMENT "import library of ${target} from ${E_X86_64_IMPORT}")
    endif()
  elseif(TS_ARCH STREQUAL "i686" AND E_I686)
    target_sources(${target} PRIVATE ${E_I686})
    if(E_I686_IMPORT)
      get_filename_component(import_def ${E_I686_IMPORT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_DLLTOOL} -k -d ${import_def}
                -l $<TARGET_LINKER_FILE:${target}>
        COMMENT "import library of ${target} from ${E_I686_IMPORT}")
    endif()
  endif()
endfunction()

# ts_export_test(target [X86_64 expected.txt] [I686 expected.txt])
# A host-side test comparing the built DLL's export table with the expected list.
function(ts_export_test target)
  cmake_parse_arguments(X "" "X86_64;I686" "" ${ARGN})
  if(TS_ARCH STREQUAL "x86_64")
    set(expected ${X_X86_64})
  else()
    set(expected ${X_I686})
  endif()
  if(NOT expected)
    return()
  endif()
  get_filename_component(expected ${expected} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  ts_checked_on_host(${target})
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${TS_OBJDUMP} -DDLL=$<TARGET_FILE:${target}>
            -DEXPECTED=${expected}
            -P ${CMAKE_SOURCE_DIR}/cmake/check-exports.cmake)
endfunction()

# ts_checked_on_host(target...)
# A host-side check reads these targets' files (say, a test program's import table): the 32-bit
# build builds them even where they are test programs.
function(ts_checked_on_host)
  set_property(TARGET ${ARGN} PROPERTY TS_CHECKED_ON_HOST ON)
endfunction()

# ts_build_what_ships([dir]), called once at the end of the top level.
# The 32-bit build builds what ships and what its checks read, nothing else: every target defined
# in a tests/ or bench/ folder, or among the simulated devices, leaves its "all" unless a check
# reads it. A new component needs no entry anywhere; what it ships links only shipped libraries,
# which are built because it needs them.
function(ts_build_what_ships)
  if(TS_RUN_WINE_TESTS)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR})
  if(ARGC)
    set(dir ${ARGV0})
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(rel MATCHES "^\\.\\.")
    return()   # outside the tree (GoogleTest): built only when a program needs it
  endif()
  if(rel MATCHES "(^|/)(tests|bench)(/|$)" OR rel MATCHES "^Simulated(/|$)")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(checked ${target} TS_CHECKED_ON_HOST)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT checked)
        set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    ts_build_what_ships(${subdir})
  endforeach()
endfunction()
