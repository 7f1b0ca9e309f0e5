# Where an installed Tessarine puts its files, and the Debian package built
# from them (scripts/package). The executables find the assets as
# ../share/tessarine/assets from their own folder, so any prefix works.
include(GNUInstallDirs)

set(TESSARINE_APP_ID app.tessarine.Tessarine)
set(TESSARINE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TESSARINE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
# The release date of this version, for the metainfo and the changelog.
set(TESSARINE_RELEASE_DATE 2026-12-15)
set(TESSARINE_CHANGELOG_DATE "Tue, 15 Dec 2026 12:00:00 +0000")

install(TARGETS tessarine-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tessarine)
  install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${TESSARINE_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarine/assets)

# The launcher entry, the metainfo and the icon in every size menus ask for.
install(FILES ${TESSARINE_PACKAGING_DIR}/${TESSARINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${TESSARINE_PACKAGING_DIR}/${TESSARINE_APP_ID}.metainfo.xml.in
               ${TESSARINE_PACKAGING_OUT}/${TESSARINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TESSARINE_PACKAGING_OUT}/${TESSARINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TESSARINE_MEDIA_DIR}/tessarine.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TESSARINE_APP_ID}.svg)
set(_tessarine_icon_outputs)
foreach(size IN ITEMS 16 32 48 64 128 256 512)
  set(png ${TESSARINE_PACKAGING_OUT}/icons/${size}x${size}/${TESSARINE_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARINE_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${TESSARINE_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png}
            ${TESSARINE_MEDIA_DIR}/tessarine.svg
    DEPENDS ${TESSARINE_MEDIA_DIR}/tessarine.svg
    COMMENT "Rendering the ${size} pixel application icon"
    VERBATIM)
  list(APPEND _tessarine_icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian's documentation files: the copyright, and the changelog compressed
# without a timestamp so the package is the same from one build to the next.
configure_file(${TESSARINE_PACKAGING_DIR}/changelog ${TESSARINE_PACKAGING_OUT}/changelog @ONLY)
set(_tessarine_changelog_gz ${TESSARINE_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${_tessarine_changelog_gz}
  COMMAND gzip -n -9 -c ${TESSARINE_PACKAGING_OUT}/changelog > ${_tessarine_changelog_gz}
  DEPENDS ${TESSARINE_PACKAGING_OUT}/changelog
  COMMENT "Compressing the changelog")
# The manual pages, compressed the same way.
set(_tessarine_manpages)
foreach(page IN ITEMS tessarine tessarine-cli)
  configure_file(${TESSARINE_PACKAGING_DIR}/${page}.1 ${TESSARINE_PACKAGING_OUT}/${page}.1 @ONLY)
  set(gz ${TESSARINE_PACKAGING_OUT}/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND gzip -n -9 -c ${TESSARINE_PACKAGING_OUT}/${page}.1 > ${gz}
    DEPENDS ${TESSARINE_PACKAGING_OUT}/${page}.1
    COMMENT "Compressing the ${page} manual page")
  list(APPEND _tessarine_manpages ${gz})
endforeach()
install(FILES ${_tessarine_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(tessarine_packaging ALL
                  DEPENDS ${_tessarine_icon_outputs} ${_tessarine_changelog_gz} ${_tessarine_manpages})
install(FILES ${TESSARINE_PACKAGING_DIR}/copyright ${_tessarine_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessarine)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tessarine developers")
set(CPACK_PACKAGE_CONTACT "The Tessarine developers <developers@tessarine.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bible-study application for reading and study, offline")
# CPack puts the summary above this and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessarine reads Scripture chapter by chapter, in one translation or two side
by side. It ships the King James Version with Strong's numbers and the
Strong's Greek and Hebrew lexicons, highlights, bookmarks, notes and tags
verses, searches a translation, reads chapters aloud and backs everything up
to an optionally password-protected file.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tessarine.app")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Shared libraries are found by dpkg-shlibdeps from the executables; what
# Qt loads by name at run time (QML modules, the speech and media plugins)
# is listed from the imports the views use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-dialogs, qml6-module-qtquick-particles, \
qml6-module-qtquick-window, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, \
qml6-module-qtwebengine, qml6-module-qtmultimedia, qml6-module-qttexttospeech, qt6-speech-flite-plugin, \
qml6-module-qtcore, qml6-module-qt-labs-folderlistmodel, qt6-qpa-plugins, libqt6svg6, \
gstreamer1.0-plugins-good")
include(CPack)
