# The Debian package: the same tree as `cmake --install`, staged with DESTDIR
# so that the program folder and the system paths keep their absolute places.
# Runtime libraries become dependencies through dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plakato)
set(CPACK_PACKAGE_VENDOR "The Plakato developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print covers and labels for CD, DVD and Blu-ray cases and discs")
set(CPACK_PACKAGE_DESCRIPTION
    "Plakato prints covers and disc labels on an ordinary desktop printer:
templates for CD, DVD and Blu-ray cases with cut and fold guides, round disc
labels, disc-tray printing, a second image, batch printing, a print preview
and a template editor, in 27 languages. Brisko2, its updater, comes with it.")
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Plakato developers <${PLAKATO_CONTACT_MAIL_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the program draws with, and the fonts for the scripts of its
# translations (the faces the Japanese, Chinese, Arabic and Vietnamese
# windows are drawn with, then Noto for any other letter); pkexec lets
# Brisko2 update the installation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-open-sans, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-morisawa-bizud-gothic, fonts-arphic-uming, fonts-freefont-ttf, fonts-croscore, fonts-noto-core, fonts-noto-cjk, pkexec, cups")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${PLAKATO_PRODUCT_WEB_HOST}/")
include(CPack)
