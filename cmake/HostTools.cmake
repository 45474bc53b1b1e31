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

ExternalProject_Add(plenara_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PLENARA_HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPLENARA_BUILD_TESTS=OFF -DPLENARA_BUILD_TOOLS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target plenara_icon_source plenara_icon_file plenara_solid_list
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PLENARA_HOST_TOOL_plenara_icon_source} ${PLENARA_HOST_TOOL_plenara_icon_file}
                   ${PLENARA_HOST_TOOL_plenara_solid_list}
  STEP_TARGETS build)
