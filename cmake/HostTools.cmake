# A cross build runs the project's own build tools (the icon makers, the
# solid list) on the build machine, as cross builds do: the same sources,
# configured natively into host-tools/ of the build folder, of which only
# those tools are built. plenara_build_tool (PlenaraTargets.cmake) names
# them for the steps that run them.
include(ExternalProject)

set(PLENARA_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(PLENARA_HOST_TOOL_plenara_icon_source ${PLENARA_HOST_TOOLS_DIR}/platform/policy/plenara_icon_source)
set(PLENARA_HOST_TOOL_plenara_icon_file ${PLENARA_HOST_TOOLS_DIR}/platform/policy/plenara_icon_file)
set(PLENARA_HOST_TOOL_plenara_solid_list ${PLENARA_HOST_TOOLS_DIR}/app/plenara_solid_list)

set(PLENARA_HOST_TARGETS plenara_icon_source plenara_icon_file plenara_solid_list)
set(PLENARA_HOST_ARGUMENTS -DCMAKE_BUILD_TYPE=Release -DPLENARA_BUILD_TESTS=OFF -DPLENARA_BUILD_TOOLS=OFF)

# The tests of the Windows build that look at its windows are X clients of
# the build machine, as is the Linux program whose frames the Windows
# program's are compared with (tests/wine/): built here too, from what the
# cross build says of its programs (tests/windows/ writes it there).
set(PLENARA_WINE_TESTS_FROM ${CMAKE_BINARY_DIR}/generated/wine-tests)
if(PLENARA_BUILD_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(PLENARA_HOST_TESTS ${PLENARA_HOST_TOOLS_DIR}/tests/wine/plenara_wine_tests)
  list(APPEND PLENARA_HOST_TARGETS plenara_wine_tests)
  list(APPEND PLENARA_HOST_ARGUMENTS -DPLENARA_WINE_TESTS_FROM=${PLENARA_WINE_TESTS_FROM})
endif()

ExternalProject_Add(plenara_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PLENARA_HOST_TOOLS_DIR}
  CMAKE_ARGS ${PLENARA_HOST_ARGUMENTS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${PLENARA_HOST_TARGETS}
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PLENARA_HOST_TOOL_plenara_icon_source} ${PLENARA_HOST_TOOL_plenara_icon_file}
                   ${PLENARA_HOST_TOOL_plenara_solid_list} ${PLENARA_HOST_TESTS}
  STEP_TARGETS build)
