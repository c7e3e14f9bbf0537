# Checks that none of a plug-in module's dynamic relocations names one of the given symbols: the
# host's loader resolves each relocation naming a symbol at every load of the module, where one
# the module binds itself is a packed relative relocation.
# Run by CTest as: cmake -DOBJDUMP=<objdump> -DMODULE=<module.so> -DUNNAMED=a,b -P check-module-relocations.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT OBJDUMP OR NOT MODULE OR NOT UNNAMED)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=objdump -DMODULE=module.so -DUNNAMED=a,b -P check-module-relocations.cmake")
endif()
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "${MODULE} is not built")
endif()

execute_process(COMMAND ${OBJDUMP} -R "${MODULE}" OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${MODULE}: ${errors}")
endif()

# "OFFSET TYPE VALUE", a relocation a line; VALUE is the symbol with its version and addend
# (name@VERSION+0x8).
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "," ";" unnamed "${UNNAMED}")
set(named 0)
set(found "")
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f]+ +R_[A-Z0-9_]+ +([^ @+]+)")
    math(EXPR named "${named} + 1")
    if(CMAKE_MATCH_1 IN_LIST unnamed)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
if(named EQUAL 0)
  message(FATAL_ERROR "${MODULE} has no relocation naming a symbol: the check reads nothing")
endif()
if(found)
  list(LENGTH found count)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${MODULE}: ${count} dynamic relocations name ${found}")
endif()
message(STATUS "${MODULE}: none of its ${named} relocations naming a symbol names ${unnamed}")
