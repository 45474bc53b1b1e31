# How the project's targets are made: the settings every target takes, the
# four layers of the program with the headers each may see, and the GL
# library modules.

# Every target of the project links this. The animation and the meshes fix
# every rounding step, so the compiler may neither fuse multiplies into adds
# nor reorder float maths; the rest is the distribution's usual hardening.
add_library(plenara_defaults INTERFACE)
target_compile_features(plenara_defaults INTERFACE cxx_std_20)
target_compile_options(plenara_defaults INTERFACE
  -ffp-contract=off -fno-fast-math -Wall -Wextra -Wpedantic -Wshadow)
if(NOT EMSCRIPTEN)
  target_compile_options(plenara_defaults INTERFACE -fstack-protector-strong)
  target_link_options(plenara_defaults INTERFACE -Wl,-z,relro,-z,now)
endif()
if(PLENARA_SANITIZE)
  target_compile_options(plenara_defaults INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plenara_defaults INTERFACE -fsanitize=address,undefined)
elseif(NOT EMSCRIPTEN)
  # Fortified library calls need the optimiser, which a Debug build leaves off.
  target_compile_definitions(plenara_defaults INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# The program and its libraries build without a single warning of these.
add_library(plenara_strict_warnings INTERFACE)
target_compile_options(plenara_strict_warnings INTERFACE -Wconversion -Wold-style-cast)

# What the build says about the program, in one header for every layer and
# tool: its version, the window's title and identity.
set(PLENARA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/data/identity.h.in ${PLENARA_GENERATED_DIR}/plenara_identity.h @ONLY)
target_include_directories(plenara_defaults INTERFACE ${PLENARA_GENERATED_DIR})

# The layers from the bottom up. A layer's targets see the headers of their
# own layer and of those below it, and no others: each layer gets a folder of
# its own in the build that links to exactly those, so an include that runs
# upwards does not compile.
set(PLENARA_LAYERS platform gl solids app)
set(visible "")
foreach(layer IN LISTS PLENARA_LAYERS)
  list(APPEND visible ${layer})
  set(tree ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${tree})
  foreach(seen IN LISTS visible)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${seen} ${tree}/${seen} SYMBOLIC)
  endforeach()
  set(PLENARA_LAYER_TREE_${layer} ${tree})
endforeach()

# plenara_layer(TARGET LAYER): TARGET is code of LAYER, built with the
# strict warnings, and sees LAYER's headers and those below.
function(plenara_layer target layer)
  if(NOT DEFINED PLENARA_LAYER_TREE_${layer})
    message(FATAL_ERROR "${layer} is not a layer: ${PLENARA_LAYERS}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PLENARA_LAYER_TREE_${layer}})
    target_link_libraries(${target} INTERFACE plenara_defaults)
  else()
    target_include_directories(${target} PUBLIC ${PLENARA_LAYER_TREE_${layer}})
    target_link_libraries(${target} PUBLIC plenara_defaults PRIVATE plenara_strict_warnings)
  endif()
endfunction()

# plenara_tool(TARGET): the harness, the preview, the tests and the
# benchmarks stand outside the layers and may use all of them.
function(plenara_tool target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE plenara_defaults)
endfunction()

# add_tinygl_module(TARGET FOLDER SOURCES...): a loadable tinygl.library,
# written to FOLDER/tinygl.library, exporting only its entry point.
function(add_tinygl_module target folder)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tinygl
    PREFIX ""
    SUFFIX ".library"
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# add_tinygl_backend(NAME SOURCES...): backend NAME of platform/NAME/ as the
# module tinygl_NAME. The backend PLENARA_BACKEND chooses is the one in
# libs/ beside the program; every other is built into backends/NAME/.
function(add_tinygl_backend name)
  if(name STREQUAL PLENARA_BACKEND)
    set(folder ${PLENARA_LIBS_DIR})
  else()
    set(folder ${CMAKE_BINARY_DIR}/backends/${name})
  endif()
  add_tinygl_module(tinygl_${name} ${folder} ${ARGN})
  plenara_layer(tinygl_${name} platform)
  target_link_libraries(tinygl_${name} PRIVATE tinygl_interface)
  set_property(GLOBAL APPEND PROPERTY PLENARA_BACKENDS ${name})
endfunction()
