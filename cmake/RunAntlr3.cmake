# Runs the ANTLR 3 tool on one grammar: cmake -DANTLR3=<tool> -DGRAMMAR=<file.g> -DOUT=<dir> -P RunAntlr3.cmake
# The 3.5 tool prints "template error ... null.attributes" (and similar) warnings from its C templates
# that do not affect the generated code; they are dropped so that real grammar messages stand out.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${ANTLR3} -fo ${OUT} ${GRAMMAR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX REPLACE "warning\\(24\\): +template error:[^\n]*\n?" "" errors "${errors}")
if(output)
  message("${output}")
endif()
if(errors)
  message("${errors}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "antlr3 failed on ${GRAMMAR}")
endif()
