# One Debian package of everything installed (cpack -G DEB; scripts/package.sh
# builds it). Library dependencies come from dpkg-shlibdeps; what is loaded at
# run time without being linked is named here: Qt's platform plugins (every
# window needs one), the ODBC drivers of the hotel and police databases, and
# the fonts the model generator renders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan-companions)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Front-desk companions maintainers <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hotel front-desk companion libraries and programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Identity-document recognition (libmirrit), lock-card encoder (libkeslo), contact IC-card reader
(libostrel), member-card (libsobrel) and mobile-payment (libzenoby) clients, night-audit heartbeat
(libpendri), the guest-register bridge tavik, the report designer quorlan, device simulators and the
recognition model generator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The windows need a platform plugin, and Qt's own Chinese texts for their
# standard buttons and dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, odbc-mdbtools, fonts-wqy-zenhei, fonts-ocr-b")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsqliteodbc, odbc-postgresql")
# The libraries are loaded by the host by file name, not linked against by
# other packages: no shlibs file is generated for them.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
