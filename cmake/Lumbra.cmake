# Helpers that keep the per-folder CMake files to one line each.
# A library is every .cpp below its folder; include paths start at the repository root.

# EXCLUDE_DIRS names sub-folders whose sources the library leaves out.
function(lumbra_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_DIRS;EXCLUDE_DIRS" ${ARGN})
  set(srcs)
  foreach(d ${dir} ${ARG_EXTRA_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${d}/*.cpp" "${d}/*.c")
    list(APPEND srcs ${found})
  endforeach()
  foreach(x ${ARG_EXCLUDE_DIRS})
    foreach(src ${srcs})
      string(FIND "${src}" "${x}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM srcs "${src}")
      endif()
    endforeach()
  endforeach()
  # Remembered for the layer check: which folders build which library.
  set_property(GLOBAL APPEND PROPERTY LUMBRA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY LUMBRA_DIRS_${name} ${dir} ${ARG_EXTRA_DIRS})
  set_property(GLOBAL PROPERTY LUMBRA_EXCLUDES_${name} ${ARG_EXCLUDE_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A folder of headers only (or one not written yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per library: every .cpp below the mirrored tests folder.
# SERIAL: the suite's tests run alone (real-time pace against a clock, which other tests' load
# would disturb). EXCLUDE_DIRS names sub-folders that belong to another suite.
function(lumbra_add_test_suite name dir)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(x ${ARG_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${x}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "LUMBRA_NO_REALTIME=1" RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "LUMBRA_NO_REALTIME=1")
  endif()
endfunction()

function(lumbra_add_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Writes the library graph for scripts/check-layers.cmake: one line per library,
# "name|folders|excluded folders|linked libraries", each list separated by commas.
function(lumbra_write_layers file)
  get_property(libs GLOBAL PROPERTY LUMBRA_LIBRARIES)
  set(out "")
  foreach(lib ${libs})
    get_property(dirs GLOBAL PROPERTY LUMBRA_DIRS_${lib})
    get_property(excludes GLOBAL PROPERTY LUMBRA_EXCLUDES_${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${lib} LINK_LIBRARIES)
    endif()
    set(own "")
    foreach(dep ${deps})
      if(dep MATCHES "^lumbra_")
        list(APPEND own ${dep})
      endif()
    endforeach()
    string(REPLACE ";" "," dirs "${dirs}")
    string(REPLACE ";" "," excludes "${excludes}")
    string(REPLACE ";" "," own "${own}")
    string(APPEND out "${lib}|${dirs}|${excludes}|${own}\n")
  endforeach()
  file(WRITE ${file} "${out}")
endfunction()

# Where the data paths look for a target's data folder: the folder of its file and the file's name
# without extension, as cmake/CopyDataFolder.cmake takes them (FOLDER and NAME).
function(lumbra_data_folder_of target out_folder out_name)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    set(prefix "")
  else()
    get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
    get_target_property(prefix ${target} PREFIX)
    if(prefix STREQUAL "prefix-NOTFOUND")
      set(prefix ${CMAKE_SHARED_MODULE_PREFIX})
    endif()
  endif()
  if(NOT folder)
    set(folder ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(${out_folder} ${folder} PARENT_SCOPE)
  set(${out_name} ${prefix}${name} PARENT_SCOPE)
endfunction()

# Copies a data folder's part (source, laid out as the data folder's own contents) into the data
# folder that the data paths compute for the target's file whenever the target is built: "<name>
# data" beside it, or Contents/Resources/"<name> data" when the file is a bundle's code
# (Contents/x86_64-linux/<name>.so). Unchanged files are not copied again. The copy is the custom
# target <target>_<suffix>; DEPENDS names the target that builds the part, what says what is copied.
function(lumbra_copy_data_part target suffix source what)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  lumbra_data_folder_of(${target} folder name)
  add_custom_target(${target}_${suffix}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DFOLDER=${folder} -DNAME=${name}
            -P ${PROJECT_SOURCE_DIR}/cmake/CopyDataFolder.cmake
    COMMENT "Copying ${what} into the data folder of ${target}"
    VERBATIM)
  if(ARG_DEPENDS)
    add_dependencies(${target}_${suffix} ${ARG_DEPENDS})
  endif()
  add_dependencies(${target} ${target}_${suffix})
endfunction()

# The shared libraries named after the group (as find_library knows them: cairo, glib-2.0 …, or
# shared library targets of this build) are loaded at the target's first call into one of them,
# not with the target: every function they export gets a stub in the target
# (framework/core/system/CDeferredLibraryGroup.h), and --as-needed keeps them out of its needed
# libraries once nothing else refers to them. Only functions can be reached that way: a library
# whose data the target refers to stays needed, which the modules' tests of their needed
# libraries catch. With RESOLVE_ALL, the group's first call looks up every function at once.
function(lumbra_defer_libraries target group)
  cmake_parse_arguments(ARG "RESOLVE_ALL" "" "" ${ARGN})
  set(paths)
  set(byPath)
  foreach(name ${ARG_UNPARSED_ARGUMENTS})
    if(TARGET ${name})
      # A shared library of this build (a test's fixture), opened by its path: no search finds it.
      list(APPEND paths $<TARGET_FILE:${name}>)
      list(APPEND byPath $<TARGET_FILE:${name}>)
      add_dependencies(${target} ${name})
    else()
      find_library(LUMBRA_DEFERRED_${name} NAMES ${name} REQUIRED)
      list(APPEND paths ${LUMBRA_DEFERRED_${name}})
    endif()
  endforeach()
  string(REPLACE ";" "|" joined "${paths}")
  string(REPLACE ";" "|" joinedByPath "${byPath}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_deferred_${group}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJDUMP=${CMAKE_OBJDUMP} -DGROUP=${group} "-DLIBRARIES=${joined}" "-DOPEN_BY_PATH=${joinedByPath}"
      -DRESOLVE_ALL=${ARG_RESOLVE_ALL}
      -DOUTPUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/GenerateDeferredStubs.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/GenerateDeferredStubs.cmake ${paths}
    COMMENT "Writing the stubs of the ${group} libraries of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_options(${target} PRIVATE -Wl,--as-needed)
endfunction()

# The libraries a plug-in module's instance does not use until its editor opens, its audio player
# reads a title, a sound file is read or written, a script runs, a formula is parsed or a network
# link streams or maps a port, or an effect that transforms or resamples is set up: each group is
# loaded then, not with the module. None of them is first called on the audio thread; the groups
# in LUMBRA_PLUGIN_DEFERRED_RESOLVE_ALL are called there once loaded, so loading them looks up all
# of their functions. LUMBRA_PLUGIN_DEFERRED_<group> names a group's libraries as find_library
# knows them.
set(LUMBRA_PLUGIN_DEFERRED_GROUPS editor tags soundfiles scripts formulas links dsp)
# The undefined-behaviour checks of the sanitizer builds refer to the type records of the script
# add-on's classes (data, which no stub stands in for), so there the modules need the script
# libraries and load them with the module.
if(LUMBRA_SANITIZE STREQUAL "address")
  list(REMOVE_ITEM LUMBRA_PLUGIN_DEFERRED_GROUPS scripts)
endif()
set(LUMBRA_PLUGIN_DEFERRED_RESOLVE_ALL links dsp)
set(LUMBRA_PLUGIN_DEFERRED_editor pangocairo-1.0 pangoft2-1.0 pango-1.0 cairo fontconfig png16 gobject-2.0 glib-2.0 X11 EGL
  OpenGL GLU)
set(LUMBRA_PLUGIN_DEFERRED_tags tag)
set(LUMBRA_PLUGIN_DEFERRED_soundfiles sndfile)
set(LUMBRA_PLUGIN_DEFERRED_scripts angelscript-addon angelscript)
set(LUMBRA_PLUGIN_DEFERRED_formulas antlr3c)
set(LUMBRA_PLUGIN_DEFERRED_links wavpack miniupnpc)
set(LUMBRA_PLUGIN_DEFERRED_dsp fftw3f samplerate)
# The libraries of the plug-in modules' editor group that the program too loads at their first use.
set(LUMBRA_PROGRAM_DEFERRED_gl EGL OpenGL GLU)
# EXCEPT names groups the target needs as it starts, which it keeps among its needed libraries.
function(lumbra_defer_plugin_module_libraries target)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  foreach(group ${LUMBRA_PLUGIN_DEFERRED_GROUPS})
    if(group IN_LIST ARG_EXCEPT)
      continue()
    endif()
    set(resolveAll)
    if(group IN_LIST LUMBRA_PLUGIN_DEFERRED_RESOLVE_ALL)
      set(resolveAll RESOLVE_ALL)
    endif()
    lumbra_defer_libraries(${target} ${group} ${LUMBRA_PLUGIN_DEFERRED_${group}} ${resolveAll})
  endforeach()
endfunction()
