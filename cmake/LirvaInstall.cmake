# What `cmake --install` puts in a prefix, and the Debian package made of it.
#
#   <prefix>/bin/lirva-host, <prefix>/bin/lirva-sql
#   <prefix>/lib/lirva/liblirva_dre.so and the shared layers it has in common
#   with the host (liblirva_db, liblirva_ui, liblirva_suite)
#
# Every run path is relative ($ORIGIN), so the prefix still works after it is
# moved or copied elsewhere. The translations and the SQL statements are
# embedded in the libraries as resources: nothing extra is installed for them.
# tools/lirva-windows, the tests and the benchmarks stay out of the install.

set(LIRVA_INSTALL_BINDIR bin)
set(LIRVA_INSTALL_LIBDIR lib/lirva)

set(lirva_installed_programs lirva-host lirva-sql)
set(lirva_installed_libraries lirva_dre lirva_db lirva_ui lirva_suite)

file(RELATIVE_PATH lirva_bin_to_lib /${LIRVA_INSTALL_BINDIR} /${LIRVA_INSTALL_LIBDIR})
set_target_properties(${lirva_installed_programs} PROPERTIES
  INSTALL_RPATH "$ORIGIN/${lirva_bin_to_lib}")
set_target_properties(${lirva_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
# The host looks for the plug-in next to itself (the build folder), then in
# the installed library folder relative to itself.
target_compile_definitions(lirva-host PRIVATE
  LIRVA_PLUGIN_RELDIR="${lirva_bin_to_lib}")

install(TARGETS ${lirva_installed_programs}
  RUNTIME DESTINATION ${LIRVA_INSTALL_BINDIR} COMPONENT runtime)
install(TARGETS ${lirva_installed_libraries}
  LIBRARY DESTINATION ${LIRVA_INSTALL_LIBDIR} COMPONENT runtime)

# Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME lirva-dre)
set(CPACK_PACKAGE_VENDOR "LIRVA")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "LIRVA income statement (Demonstrativo do Resultado do Exercício) with its host and console")
set(CPACK_PACKAGE_CONTACT "LIRVA <suporte@lirva.invalid>")
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries' own dependencies are computed by dpkg-shlibdeps, which
# follows the relative run paths to the package's private libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package carries no debugging information.
set(CPACK_STRIP_FILES ON)
# What the programs load at run time rather than link: Qt's platform plug-ins
# (offscreen for the batch mode, xcb on a desktop), the SVG icon engine of the
# windows' own icons and the report's fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation, fontconfig")
# Qt's own dialog texts in Spanish and Portuguese; the PostgreSQL ODBC driver
# for an office that keeps the suite on a server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, odbc-postgresql")
include(CPack)
