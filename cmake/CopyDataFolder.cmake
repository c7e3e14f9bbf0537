# Copies a data folder of the source tree beside a built file, where the data paths look for it:
# "<name> data" in the file's folder, or Contents/Resources/"<name> data" for a bundle's code
# (Contents/x86_64-linux/<name>.so). Sources and build files of the folder stay behind; unchanged
# files are not copied again.
# Run as: cmake -DSOURCE=<data folder> -DFOLDER=<the built file's folder> -DNAME=<its name without extension>
#         -P CopyDataFolder.cmake
if(NOT SOURCE OR NOT FOLDER OR NOT NAME)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<data folder> -DFOLDER=<folder> -DNAME=<name> -P CopyDataFolder.cmake")
endif()
set(folder "${FOLDER}")
get_filename_component(last "${folder}" NAME)
get_filename_component(above_path "${folder}" DIRECTORY)
get_filename_component(above "${above_path}" NAME)
if(last STREQUAL "x86_64-linux" AND above STREQUAL "Contents")
  set(folder "${above_path}/Resources")
endif()
set(target "${folder}/${NAME} data")
file(MAKE_DIRECTORY "${target}")
file(COPY "${SOURCE}/" DESTINATION "${target}"
  PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE PATTERN "CMakeLists.txt" EXCLUDE)
