# The Debian package of ZYK (make package, tools/make-package): cpack's DEB generator over the
# install rules, installed under /usr, with the dependencies that dpkg-shlibdeps finds in what
# the programs link (readline, and whatever else they come to link).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zyk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZYK developers <zyk-devel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "development tool of the FENLO text-adventure system")
set(CPACK_PACKAGE_DESCRIPTION
    "zyk compiles the game sources and message texts of the FENLO text-adventure
system into the game data files that the FENLO game reads, squeezes message
texts, edits graphics image files, writes the skeleton of a new game and
browses its help file. zykinfo shows what a game data file holds: its nodes,
words, items, menu and messages, the faults it finds, a map of the game and
an index page.

The package also holds the manual pages, the bash completion of both
programs and the editor extension (a .vsix and its folder).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zykinfo --spell reads a Hunspell dictionary, en_US unless another is named.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
