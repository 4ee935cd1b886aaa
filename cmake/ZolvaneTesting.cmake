# zolvane_add_test(NAME n SOURCES s... [LIBS l...] [ENV k=v...] [WRAPPER cmd...] [ARGS a...]
#                  [LABELS l...] [XVFB] [XVFB_SCREENS WxH...])
#   One executable per test, linked with Qt Test and the shared test support.
#   Every test runs offscreen in a private sandbox of its own (config, appdata, temp, cache).
#   XVFB: where Xvfb is installed, the same program runs a second time as n_xvfb, on a virtual
#   X display of its own (platform xcb) in a sandbox of its own.
#   XVFB_SCREENS: where Xvfb is installed, the program runs once more per screen size as
#   n_xvfb_WxH, on a virtual screen of that size with a window manager (where one is installed).
# zolvane_add_benchmark(NAME n SOURCES s... [LIBS l...])
#   A Google Benchmark program; CTest runs it once briefly as a smoke test (label bench).

function(zolvane_test_sandbox name out_env)
  set(box ${CMAKE_BINARY_DIR}/test-sandbox/${name})
  file(MAKE_DIRECTORY ${box}/config ${box}/appdata ${box}/tmp)
  set(${out_env}
      XDG_CONFIG_HOME=${box}/config
      APPDATA=${box}/appdata
      TMPDIR=${box}/tmp
      XDG_CACHE_HOME=${box}/cache
      PARENT_SCOPE)
endfunction()

function(zolvane_sanitizer_env out_env)
  set(env "")
  if(ZOLVANE_SANITIZE)
    list(APPEND env
         ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:verify_asan_link_order=0
         UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
         LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  endif()
  set(${out_env} ${env} PARENT_SCOPE)
endfunction()

find_program(ZOLVANE_XVFB Xvfb)
find_program(ZOLVANE_WINDOW_MANAGER openbox)

function(zolvane_add_test)
  cmake_parse_arguments(T "XVFB" "NAME" "SOURCES;LIBS;ENV;WRAPPER;ARGS;LABELS;XVFB_SCREENS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test zolvane_test_support ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}> ${T_ARGS})
  zolvane_test_sandbox(${T_NAME} sandbox_env)
  zolvane_sanitizer_env(san_env)
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "unit;${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${sandbox_env};${san_env};${T_ENV}")
  if(T_XVFB AND ZOLVANE_XVFB)
    add_test(NAME ${T_NAME}_xvfb
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/with_xvfb.sh ${T_WRAPPER} $<TARGET_FILE:${T_NAME}> ${T_ARGS})
    zolvane_test_sandbox(${T_NAME}_xvfb xvfb_sandbox_env)
    set_tests_properties(${T_NAME}_xvfb PROPERTIES
      LABELS "unit;${T_LABELS}"
      ENVIRONMENT "${xvfb_sandbox_env};${san_env};${T_ENV}")
  endif()
  if(ZOLVANE_XVFB)
    foreach(screen ${T_XVFB_SCREENS})
      set(screen_test ${T_NAME}_xvfb_${screen})
      add_test(NAME ${screen_test}
               COMMAND ${PROJECT_SOURCE_DIR}/cmake/with_xvfb.sh ${T_WRAPPER} $<TARGET_FILE:${T_NAME}> ${T_ARGS})
      zolvane_test_sandbox(${screen_test} screen_sandbox_env)
      set(screen_env ZOLVANE_XVFB_SCREEN=${screen}x24)
      if(ZOLVANE_WINDOW_MANAGER)
        list(APPEND screen_env ZOLVANE_XVFB_WM=${ZOLVANE_WINDOW_MANAGER})
      endif()
      set_tests_properties(${screen_test} PROPERTIES
        LABELS "unit;${T_LABELS}"
        ENVIRONMENT "${screen_sandbox_env};${screen_env};${san_env};${T_ENV}")
    endforeach()
  endif()
endfunction()

function(zolvane_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
  add_test(NAME ${B_NAME} COMMAND ${B_NAME} --benchmark_min_time=0.01)
  zolvane_test_sandbox(${B_NAME} sandbox_env)
  set_tests_properties(${B_NAME} PROPERTIES
    LABELS bench
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=zolvane.*=false;${sandbox_env}")
endfunction()
