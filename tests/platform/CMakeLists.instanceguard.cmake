# Single-instance guard. The test drives real processes through instance_probe
# (POSIX: kill, posix_spawn), so it is built on Unix only.
if(UNIX)
  add_executable(instance_probe ${CMAKE_CURRENT_LIST_DIR}/instance_probe.cpp)
  target_link_libraries(instance_probe PRIVATE quillmere_platform)

  quillmere_add_test(NAME tst_instanceguard
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_instanceguard.cpp
    LIBS quillmere_platform)
  target_compile_definitions(tst_instanceguard PRIVATE
    QUILLMERE_INSTANCE_PROBE="$<TARGET_FILE:instance_probe>")
  add_dependencies(tst_instanceguard instance_probe)
endif()
