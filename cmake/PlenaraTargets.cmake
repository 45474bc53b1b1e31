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
if(WIN32)
  # SSE2 arithmetic, as on x86-64 Linux. libgcc, libstdc++ and winpthreads
  # are linked in (nothing but Windows' own DLLs is needed beside the
  # program), the images are relocatable with data that cannot run, and
  # no time stamp goes into their headers, so that two builds make the same
  # bytes; nor does the source folder's path.
  # The oldest Windows it runs on is 8, whose loader has the search flags
  # and whose kernel tells a thread's stack; the headers say so.
  target_compile_options(plenara_defaults INTERFACE -msse2 -mfpmath=sse -fstack-protector-strong
                         -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  target_compile_definitions(plenara_defaults INTERFACE _WIN32_WINNT=0x0602 WINVER=0x0602)
  target_link_options(plenara_defaults INTERFACE -static -fstack-protector-strong -Wl,--no-insert-timestamp
                      -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va
                      -Wl,--major-os-version,6 -Wl,--minor-os-version,2
                      -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,2 $<$<CONFIG:Release>:-s>)
elseif(NOT EMSCRIPTEN)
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

# add_tinygl_backend(NAME KIND SOURCES... [LIBRARIES...] [SYSTEM S] [SESSION X] [PREFERENCE N]):
# the backend of folder platform/NAME/, whose sources define the window
# system NAME::windowSystem (platform/policy/window_system.h). KIND is
# WINDOW for a window system of the shipped library, which chooses among
# them at run time: SYSTEM is its name for PLENARA_WINDOW_SYSTEM, SESSION
# the desktop session its tests run it in (x11, wayland, or wine for a
# window system of the Windows build), and PREFERENCE
# the order they are tried in, lowest first. KIND is OFF_SCREEN for a
# backend of its own module tinygl_NAME, run by a script. This one call
# registers the backend for the build, for PLENARA_BACKEND, for installing
# and for the conformance suite; plenara_finish_backends() makes the
# modules once every backend is registered.
function(add_tinygl_backend name kind)
  cmake_parse_arguments(PARSE_ARGV 2 backend "" "SYSTEM;SESSION;PREFERENCE" "SOURCES;LIBRARIES")
  if(NOT kind MATCHES "^(WINDOW|OFF_SCREEN)$")
    message(FATAL_ERROR "add_tinygl_backend(${name}): the kind is WINDOW or OFF_SCREEN, not ${kind}")
  endif()
  add_library(tinygl_system_${name} STATIC ${backend_SOURCES})
  plenara_layer(tinygl_system_${name} platform)
  target_link_libraries(tinygl_system_${name} PUBLIC tinygl_window_policy ${backend_LIBRARIES})
  set_target_properties(tinygl_system_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(kind STREQUAL "WINDOW")
    if(NOT backend_SYSTEM OR NOT backend_SESSION)
      message(FATAL_ERROR "add_tinygl_backend(${name} WINDOW): SYSTEM and SESSION are needed")
    endif()
    if(NOT backend_PREFERENCE)
      set(backend_PREFERENCE 50)
    endif()
    set_property(GLOBAL APPEND PROPERTY PLENARA_WINDOW_BACKENDS "${backend_PREFERENCE}:${name}")
    set_property(GLOBAL PROPERTY PLENARA_BACKEND_${name} "${backend_SYSTEM};${backend_SESSION}")
  else()
    set_property(GLOBAL APPEND PROPERTY PLENARA_OFF_SCREEN_BACKENDS ${name})
  endif()
endfunction()

# The module tinygl_MODULE over the window systems of BACKENDS, tried in
# that order: the policy's table, and the list of systems made for it.
function(plenara_tinygl_module module)
  set(source ${CMAKE_BINARY_DIR}/generated/modules/${module}_window_systems.cpp)
  set(declarations "")
  set(entries "")
  foreach(backend IN LISTS ARGN)
    string(APPEND declarations "namespace ${backend} { extern const WindowSystem windowSystem; }\n")
    string(APPEND entries "&${backend}::windowSystem, ")
  endforeach()
  list(LENGTH ARGN count)
  # A module over no window system yet (the Windows build, until its own
  # comes) still has a list: C++ has no empty arrays.
  if(count EQUAL 0)
    set(entries "nullptr")
  endif()
  file(CONFIGURE OUTPUT ${source} CONTENT "// Made by the build: the window systems of tinygl_${module}, in the order they are tried.
#include \"platform/policy/module_window_systems.h\"

${declarations}
const WindowSystem* const moduleWindowSystems[] = {${entries}};
const int moduleWindowSystemCount = ${count};
" @ONLY)
  if(module STREQUAL PLENARA_BACKEND)
    set(folder ${PLENARA_LIBS_DIR})
  else()
    set(folder ${CMAKE_BINARY_DIR}/backends/${module})
  endif()
  add_tinygl_module(tinygl_${module} ${folder} ${source})
  plenara_layer(tinygl_${module} platform)
  foreach(backend IN LISTS ARGN)
    target_link_libraries(tinygl_${module} PRIVATE tinygl_system_${backend})
  endforeach()
  target_link_libraries(tinygl_${module} PRIVATE tinygl_module_table)
endfunction()

# The modules of every registered backend: tinygl_windowed over all the
# window systems, in the order of their preference, and one of its own for
# each off-screen backend. PLENARA_BACKEND names the one in libs/ beside
# the program, which is also the one installed.
function(plenara_finish_backends)
  get_property(windowed GLOBAL PROPERTY PLENARA_WINDOW_BACKENDS)
  list(SORT windowed COMPARE NATURAL)
  list(TRANSFORM windowed REPLACE "^[0-9]+:" "")
  get_property(offScreen GLOBAL PROPERTY PLENARA_OFF_SCREEN_BACKENDS)
  set(known windowed ${offScreen})
  set_property(CACHE PLENARA_BACKEND PROPERTY STRINGS ${known})
  if(NOT PLENARA_BACKEND IN_LIST known)
    message(FATAL_ERROR "PLENARA_BACKEND is ${PLENARA_BACKEND}; it is one of: ${known}")
  endif()
  plenara_tinygl_module(windowed ${windowed})
  foreach(backend IN LISTS offScreen)
    plenara_tinygl_module(${backend} ${backend})
  endforeach()
  set_property(GLOBAL PROPERTY PLENARA_WINDOWED_BACKENDS ${windowed})
endfunction()

# plenara_build_tool(VAR TOOL): VAR is the command that runs TOOL, an
# executable of the project that the build runs (the icon maker, the solid
# list), and VAR_DEPENDS what a step that runs it depends on. A cross build
# for Windows runs the build machine's own copy (cmake/HostTools.cmake);
# the web build runs its copy under node, the toolchain's emulator.
function(plenara_build_tool var tool)
  if(PLENARA_HOST_TOOLS_DIR)
    set(${var} ${PLENARA_HOST_TOOL_${tool}} PARENT_SCOPE)
    set(${var}_DEPENDS ${PLENARA_HOST_TOOL_${tool}} plenara_host_tools PARENT_SCOPE)
  else()
    set(${var} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${tool}> PARENT_SCOPE)
    set(${var}_DEPENDS ${tool} PARENT_SCOPE)
  endif()
endfunction()

# plenara_fill_in_solids(TEMPLATE OUTPUT [NAME=VALUE...]): OUTPUT, made at
# build time from TEMPLATE with the lists of solids of the solid table and
# the variables given (cmake/fill_in_solids.cmake).
function(plenara_fill_in_solids template output)
  set(definitions "")
  foreach(definition IN LISTS ARGN)
    list(APPEND definitions "-D${definition}")
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOLIDS=${PLENARA_SOLID_LIST} -DTEMPLATE=${template} -DOUTPUT=${output}
            ${definitions} -P ${PROJECT_SOURCE_DIR}/cmake/fill_in_solids.cmake
    DEPENDS ${template} ${PLENARA_SOLID_LIST} ${PROJECT_SOURCE_DIR}/cmake/fill_in_solids.cmake
    VERBATIM)
endfunction()

# plenara_write_registered_backends(OUTPUT): the header the conformance
# suite runs over, OUTPUT: every backend add_tinygl_backend registered, with
# its library and the session its window needs (x11, wayland; wine for the
# Windows build's, whose suite is built for the build machine and runs the
# Windows programs under Wine).
function(plenara_write_registered_backends output)
  get_property(windowedBackends GLOBAL PROPERTY PLENARA_WINDOWED_BACKENDS)
  get_property(offScreenBackends GLOBAL PROPERTY PLENARA_OFF_SCREEN_BACKENDS)
  set(backendRows "")
  foreach(backend IN LISTS windowedBackends)
    get_property(about GLOBAL PROPERTY PLENARA_BACKEND_${backend})
    list(GET about 0 system)
    list(GET about 1 session)
    string(APPEND backendRows "    {\"${backend}\", \"$<TARGET_FILE:tinygl_windowed>\", \"${system}\", Session::${session}},\n")
  endforeach()
  foreach(backend IN LISTS offScreenBackends)
    string(APPEND backendRows "    {\"${backend}\", \"$<TARGET_FILE:tinygl_${backend}>\", nullptr, Session::none},\n")
  endforeach()
  file(GENERATE OUTPUT ${output} CONTENT
"// Made by the build: every backend add_tinygl_backend registered, for the
// conformance suite.
#pragma once

#include <ostream>

// The desktop session a backend's window needs; none for one run by a script.
enum class Session { none, x11, wayland, wine };

struct RegisteredBackend {
  const char* name;
  const char* module;        // the library it is in
  const char* windowSystem;  // PLENARA_WINDOW_SYSTEM for it; null off screen
  Session session;
};

inline constexpr RegisteredBackend registeredBackends[] = {
${backendRows}};

inline void PrintTo(const RegisteredBackend& backend, std::ostream* out) { *out << backend.name; }
")
endfunction()
