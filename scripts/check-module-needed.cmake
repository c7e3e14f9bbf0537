# Checks that a plug-in module does not need any of the libraries it loads at their first use
# (its deferred groups): each one it needed would be loaded, with everything under it, by every
# host that loads the module.
# Run by CTest as: cmake -DOBJDUMP=<objdump> -DMODULE=<module.so> -DABSENT=libcairo,libX11 -P check-module-needed.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT OBJDUMP OR NOT MODULE OR NOT ABSENT)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=objdump -DMODULE=module.so -DABSENT=liba,libb -P check-module-needed.cmake")
endif()
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "${MODULE} is not built")
endif()

execute_process(COMMAND ${OBJDUMP} -p "${MODULE}" OUTPUT_VARIABLE header RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${MODULE}: ${errors}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" lines "${header}")
set(needed "")
foreach(line ${lines})
  string(REGEX REPLACE "NEEDED +" "" name "${line}")
  list(APPEND needed "${name}")
endforeach()
if(NOT needed)
  message(FATAL_ERROR "${MODULE} names no needed library: the check reads nothing")
endif()

# A name stands for every version of the library: libcairo for libcairo.so.2, libantlr3c for
# libantlr3c-3.4.so.0.
string(REPLACE "," ";" absent "${ABSENT}")
set(found "")
foreach(name ${needed})
  foreach(library ${absent})
    if(name MATCHES "^${library}(-[0-9.]+)?\\.so")
      list(APPEND found "${name}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${MODULE} needs libraries it should load at their first use: ${found}")
endif()
message(STATUS "${MODULE} needs ${needed}")
