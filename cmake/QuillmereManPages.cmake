# quillmere_add_man_page(PAGE SECTION): installs a roff page compressed, as
# Debian's policy asks (gzip -9n: no name or time stamp inside).
function(quillmere_add_man_page page section)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n -c '${CMAKE_CURRENT_SOURCE_DIR}/${page}' > '${compressed}'"
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
    VERBATIM)
  add_custom_target(man-${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION share/man/man${section})
endfunction()
