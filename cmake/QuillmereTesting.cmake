# quillmere_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [E2E] [TIMEOUT <s>])
#
# Every test runs with a fontconfig configuration of its own over the fixture
# fonts built by make-fixture-fonts (never the machine's fonts), and creates
# its own temporary data and runtime folders (see tests/support/TestEnv.h).
# GUI tests run on the offscreen platform; E2E tests run under xvfb-run.
function(quillmere_add_test)
  cmake_parse_arguments(T "GUI;E2E" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test quillmere_testsupport ${T_LIBS})
  set(env
    "FONTCONFIG_FILE=${QUILLMERE_FIXTURE_DIR}/fonts.conf"
    "QUILLMERE_FIXTURE_DIR=${QUILLMERE_FIXTURE_DIR}"
    "QUILLMERE_BINARY=$<TARGET_FILE:quillmere>"
    "LC_ALL=C.UTF-8")
  if(T_E2E)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    add_test(NAME ${T_NAME} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(T_GUI)
      list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
