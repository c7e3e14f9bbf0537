# Checks that a plug-in module's dynamic symbol table defines exactly the entry points its hosts
# look up, and nothing else: every further exported symbol would be bound through the host's
# global scope at load time and could clash with a host's or another plug-in's own copy.
# Run by CTest as: cmake -DNM=<nm> -DMODULE=<module.so> -DENTRIES=a,b,c -P check-module-exports.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT NM OR NOT MODULE OR NOT ENTRIES)
  message(FATAL_ERROR "usage: cmake -DNM=nm -DMODULE=module.so -DENTRIES=a,b -P check-module-exports.cmake")
endif()
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "${MODULE} is not built")
endif()

execute_process(COMMAND ${NM} -D --defined-only --format=posix "${MODULE}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}: ${errors}")
endif()

# POSIX format: "name type value size", one symbol a line; a version suffix (name@@VERSION) is cut.
string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line ${lines})
  if(line MATCHES "^([^ @]+)(@[^ ]*)? ")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES exported)
list(SORT exported)
string(REPLACE "," ";" expected "${ENTRIES}")
list(SORT expected)
if(NOT exported STREQUAL expected)
  set(extra ${exported})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  if(exported)
    list(REMOVE_ITEM missing ${exported})
  endif()
  list(LENGTH extra extraCount)
  list(SUBLIST extra 0 20 extraShown)
  message(FATAL_ERROR "${MODULE}: exports differ from its entry points\n"
    "  missing: ${missing}\n  extra (${extraCount}): ${extraShown}")
endif()
message(STATUS "${MODULE}: exports exactly ${exported}")
