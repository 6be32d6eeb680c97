# Project-wide compile settings and small helpers for targets.

function(ovt_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_DISABLE_DEPRECATED_BEFORE=0x060000)
endfunction()

# A library is recorded as needed only when something of it is used: the program loads no library
# at start that it does not call.
add_link_options("LINKER:--as-needed")

if(OVT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where the program's plug-in manager looks for plug-ins: "plugins" beside the program. It holds the
# program's own plug-ins only; the tests' plug-ins go to a folder of the tests, which the tests hand to
# the manager, so that the program never shows them.
set(OVT_PLUGIN_DIR ${CMAKE_BINARY_DIR}/bin/plugins CACHE INTERNAL "Plug-in folder of the build")
set(OVT_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/tests/plugins CACHE INTERNAL "Plug-in folder of the tests")

# ovt_add_plugin(NAME SOURCES ... [LIBS ...] [RESOURCES qrc ...] [TEST])
# An analysis plug-in: a Qt plug-in library libNAME.so, linked to the common library, exporting
# nothing but its plug-in entry. NAME starts with "OVT_", the pattern the plug-in manager loads.
# Without TEST it is a deliverable (built by the start command) in the program's plug-in folder, and
# the target "deliverables" lists its file name in its property OVT_PLUGIN_FILES; with TEST it goes to
# the tests' plug-in folder.
function(ovt_add_plugin name)
  cmake_parse_arguments(P "TEST" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT name MATCHES "^OVT_")
    message(FATAL_ERROR "ovt_add_plugin(${name}): plug-in names start with OVT_ (the plug-in manager loads libOVT_*.so)")
  endif()
  set(res_sources)
  if(P_RESOURCES)
    qt_add_resources(res_sources ${P_RESOURCES})
  endif()
  add_library(${name} MODULE ${P_SOURCES} ${res_sources})
  if(P_TEST)
    set(folder ${OVT_TEST_PLUGIN_DIR})
    file(RELATIVE_PATH to_library ${OVT_TEST_PLUGIN_DIR} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
    # Builds of earlier versions put it beside the program's own.
    file(REMOVE ${OVT_PLUGIN_DIR}/lib${name}.so)
  else()
    set(folder ${OVT_PLUGIN_DIR})
    set(to_library "..")
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${folder} AUTOMOC ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN/${to_library}")
  target_link_libraries(${name} PRIVATE OVT_Common ${P_LIBS})
  ovt_set_warnings(${name})
  if(NOT P_TEST)
    add_dependencies(deliverables ${name})
    set_property(TARGET deliverables APPEND PROPERTY OVT_PLUGIN_FILES lib${name}.so)
  endif()
endfunction()

# ovt_add_test(NAME SOURCES ... [LIBS ...] [RESOURCES qrc ...] [LABELS ...])
# A QtTest executable registered with ctest, run headless in a data folder of its own. The archive
# schema scripts are compiled in, so that every test can open an archive. Label "unit" unless LABELS
# says otherwise ("integration" for tests that start processes, load plug-ins or run long), so that
# `ctest -L unit` stays quick.
function(ovt_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RESOURCES;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  _ovt_add_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_RESOURCES}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
                                          LABELS "${T_LABELS}")
endfunction()

function(_ovt_add_test_executable name sources libs resources)
  set(res_sources)
  qt_add_resources(res_sources ${OVT_SCHEMA_QRC} ${resources})
  add_executable(${name} ${sources} ${res_sources})
  target_link_libraries(${name} PRIVATE Qt6::Test ovt_test_support ${libs})
  ovt_set_warnings(${name})
endfunction()

# ovt_add_gl_test(NAME SOURCES ... [LIBS ...] [SCREEN WxHxDEPTH])
# A QtTest executable that draws with OpenGL: ctest runs it on an X server of its own (xvfb-run, Mesa's
# software renderer, a 1280x1024x24 screen unless SCREEN says otherwise), one at a time. Label "gl".
function(ovt_add_gl_test name)
  cmake_parse_arguments(T "" "SCREEN" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x1024x24)
  endif()
  _ovt_add_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_RESOURCES}")
  add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}" $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS gl TIMEOUT 300 RESOURCE_LOCK xvfb
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
endfunction()

# ovt_add_qml_test(NAME [DIR folder] [MAIN file] [SOURCES ...] [LIBS ...] [RESOURCES qrc ...] [GL] [ISOLATED])
# A Qt Quick Test executable that runs every tst_*.qml of the calling folder (or DIR) headless, inside
# the QML test harness (tests/support/qml, described in tests/README.md), with the software renderer
# so that grabbed pictures are the same on every machine. The QML files are read from the source
# folder when the test runs. MAIN replaces the harness's main with one that sets up more around it
# (SOURCES, LIBS and RESOURCES go with it). Label "qml". GL runs it with OpenGL in an X server of its
# own, as ovt_add_gl_test does (labels "qml" and "gl"); ISOLATED runs it inside
# tests/support/isolated-session.sh, as ovt_add_isolated_test does (labels "qml" and "integration").
function(ovt_add_qml_test name)
  cmake_parse_arguments(Q "GL;ISOLATED" "DIR;MAIN" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT Q_DIR)
    set(Q_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT Q_MAIN)
    set(Q_MAIN ${OVT_QML_TEST_MAIN})
  endif()
  set(res_sources)
  if(Q_RESOURCES)
    qt_add_resources(res_sources ${Q_RESOURCES})
  endif()
  add_executable(${name} ${Q_MAIN} ${Q_SOURCES} ${res_sources})
  target_compile_definitions(${name} PRIVATE OVT_QML_TEST_NAME="${name}" OVT_QML_TEST_DIR="${Q_DIR}")
  target_link_libraries(${name} PRIVATE ovt_qml_harness ${Q_LIBS})
  ovt_set_warnings(${name})
  # A suite runs every case of its folder in one process: the limit only catches a hang, and the
  # large suites take well over half of 300 s on a loaded machine.
  set(qml_timeout 600)
  if(Q_GL)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}> -input ${Q_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "qml;gl" TIMEOUT ${qml_timeout} RESOURCE_LOCK xvfb
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
  elseif(Q_ISOLATED)
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/isolated-session.sh
                                  $<TARGET_FILE:${name}> -input ${Q_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "qml;integration" TIMEOUT ${qml_timeout}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
  else()
    add_test(NAME ${name} COMMAND ${name} -input ${Q_DIR})
    set_tests_properties(${name} PROPERTIES LABELS qml TIMEOUT ${qml_timeout}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
  endif()
endfunction()

# ovt_add_benchmark(NAME SOURCES ... [LIBS ...] [RESOURCES qrc ...] [ISOLATED])
# A QBENCHMARK executable. ctest runs it once in a short mode (one iteration, label "benchmark") so that
# it keeps building and running; run it by hand for the real figures. ISOLATED runs it inside
# tests/support/isolated-session.sh, as ovt_add_isolated_test does (labels "benchmark" and "integration").
function(ovt_add_benchmark name)
  cmake_parse_arguments(B "ISOLATED" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  _ovt_add_test_executable(${name} "${B_SOURCES}" "${B_LIBS}" "${B_RESOURCES}")
  if(B_ISOLATED)
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/isolated-session.sh
                                  $<TARGET_FILE:${name}> -iterations 1)
    set(labels "benchmark;integration")
  else()
    add_test(NAME ${name} COMMAND ${name} -iterations 1)
    set(labels benchmark)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OVT_BENCHMARK_SHORT=1"
                                          LABELS "${labels}" TIMEOUT 600)
endfunction()

# ovt_add_sanitized_test(NAME SOURCES ... [LIBS ...])
# Code that reads outside data or indexes into frames runs a second time under AddressSanitizer and UBSan:
# SOURCES (the test and the code under test) are compiled with the sanitizers, LIBS linked as usual.
# Label "sanitizer". Nothing is added when the whole build is sanitized already.
function(ovt_add_sanitized_test name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(OVT_SANITIZE)
    return()
  endif()
  set(sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer)
  add_executable(${name} ${S_SOURCES})
  target_compile_definitions(${name} PRIVATE ${S_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${sanitizers} -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE ${sanitizers})
  target_link_libraries(${name} PRIVATE Qt6::Test ovt_test_support ${S_LIBS})
  ovt_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS sanitizer TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# ovt_add_tsan_test(NAME SOURCES ... [LIBS ...])
# Threaded code runs a second time under ThreadSanitizer: SOURCES (the test and the code under test)
# are compiled with -fsanitize=thread, LIBS linked as usual. The suppressions of
# tests/support/tsan-suppressions.txt apply; any report fails the test. Label "sanitizer". Nothing is
# added when the whole build is sanitized already (the sanitizers do not mix).
function(ovt_add_tsan_test name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(OVT_SANITIZE)
    return()
  endif()
  add_executable(${name} ${S_SOURCES})
  target_compile_definitions(${name} PRIVATE ${S_DEFINITIONS})
  target_compile_options(${name} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=thread)
  target_link_libraries(${name} PRIVATE Qt6::Test ovt_test_support ${S_LIBS})
  ovt_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(options "halt_on_error=1 second_deadlock_stack=1 suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan-suppressions.txt")
  set_tests_properties(${name} PROPERTIES LABELS sanitizer TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TSAN_OPTIONS=${options}")
endfunction()

# ovt_add_keyring_test(NAME SOURCES ... [LIBS ...])
# A QtTest executable that keeps secrets: ctest runs it inside tools/keyring-session.sh (a D-Bus session
# of its own with an unlocked gnome-keyring). Where no session can be made it skips with the reason.
# Label "keyring".
function(ovt_add_keyring_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  _ovt_add_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_RESOURCES}")
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tools/keyring-session.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS keyring)
endfunction()

# ovt_add_isolated_test(NAME SOURCES ... [LIBS ...] [GL [SCREEN WxHxDEPTH]])
# A QtTest executable that starts servers: ctest runs it inside tests/support/isolated-session.sh, in a
# network namespace of its own (its loopback interface only) within a keyring session. Where no
# namespace can be made it runs with OVT_NO_NETNS set, and its server cases skip (under CI it fails).
# Label "integration". GL draws on an X server of its own inside the session, as ovt_add_gl_test does
# (labels "gl" and "integration").
function(ovt_add_isolated_test name)
  cmake_parse_arguments(T "GL" "SCREEN" "SOURCES;LIBS;RESOURCES" ${ARGN})
  _ovt_add_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_RESOURCES}")
  set(session bash ${PROJECT_SOURCE_DIR}/tests/support/isolated-session.sh)
  if(T_GL)
    if(NOT T_SCREEN)
      set(T_SCREEN 1280x1024x24)
    endif()
    add_test(NAME ${name} COMMAND ${session} xvfb-run -a -s "-screen 0 ${T_SCREEN}" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS "gl;integration" TIMEOUT 300 RESOURCE_LOCK xvfb
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
  else()
    add_test(NAME ${name} COMMAND ${session} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS integration)
  endif()
endfunction()
