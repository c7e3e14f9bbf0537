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
