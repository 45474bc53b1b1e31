# cpack -G DEB: a Debian package whose dependencies come from the shared
# libraries the binary and the GL library actually use.
set(CPACK_PACKAGE_NAME plenara)
set(CPACK_PACKAGE_VENDOR "The Plenara developers")
set(CPACK_PACKAGE_CONTACT "The Plenara developers <plenara@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows the five platonic solids morphing under two lights")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "shows the five platonic solids morphing under two lights\n\
Plenara opens a 640 x 480 window and shows a tetrahedron, cube, octahedron,\n\
dodecahedron or icosahedron whose faces swing between a puffed-up and a\n\
spiky shape while the solid spins and drifts under two lights. Keys choose\n\
the solid, grey or coloured faces and smooth or flat shading.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The tests and their modules are not part of the package.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
