# `make package`: a Debian package of what `cmake --install` installs, built
# by CPack under /usr. The copyright file, the changelog and the manual page
# are installed by every install; Debian wants them gzipped without a
# timestamp, at the highest level.
set(vantrel_packaging ${CMAKE_CURRENT_LIST_DIR})
set(vantrel_compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${vantrel_compressed})
foreach(source debian/changelog vantrel.1)
  cmake_path(GET source FILENAME name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vantrel_packaging}/${source})
  execute_process(COMMAND gzip -9 -n -c ${vantrel_packaging}/${source}
                  OUTPUT_FILE ${vantrel_compressed}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${vantrel_packaging}/debian/copyright ${vantrel_compressed}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${vantrel_compressed}/vantrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel Inc.")
set(CPACK_PACKAGE_CONTACT "Vantrel Inc. <support@vantrel.com>")
# Staged under DESTDIR with the real prefix, so that what is written at
# install time (the launcher's Exec line) names /usr/bin, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# All four parts: CPack would keep three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries from what the program links; Qt's platform plugins are
# loaded at run time, so no link shows that the window needs them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trading signal from the last ten prices of an instrument")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small desktop tool for currency traders. Type the prices of the last ten
periods (hours, days or weeks) of one instrument and press Calculate: it
compares the average fall with the average rise, shows the buy and sell
shares in percent and one of three signals, Buy, No Trade or Sell, and draws
the prices as a chain of arrows with one more arrow pointing to a predicted
next price. The prices are kept from one run to the next.")
include(CPack)
