# A Debian package of the installed program (cpack -G DEB). Its
# dependencies come from dpkg-shlibdeps, never a hand-kept list.
include(GNUInstallDirs)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmere developers")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <support@quillmere.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font viewer: every installed family in its own face")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmere lists the font families installed on the machine, each drawn in
its own face, keeps a short list of favourites between runs, and shows one
family closely: a waterfall of nine sizes, a character map to copy from,
and the naming records (copyright, version, designer, licence) of its font
files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmere.example/)
# Help opens the manual through the desktop; fontconfig's configuration is
# what the program reads its fonts through. Qt's Wayland plugin lets the
# program run on a Wayland desktop natively: without it Qt falls back to
# XWayland, drawn blurry at a fractional scale and unable to bring its window
# forward with the desktop's activation token.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig")

# What Debian asks of every package: the copyright and a compressed changelog.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmere)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${CMAKE_BINARY_DIR}/changelog.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(quillmere-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

include(CPack)
