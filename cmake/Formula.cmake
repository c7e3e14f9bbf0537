# The formula language: lexer and parser are generated from framework/math/grammar/Formula.g into the
# build tree by the ANTLR 3 tool (Debian antlr3, a Java program) and run on the ANTLR 3 C runtime
# (libantlr3c). Include paths for the generated headers start at ${CMAKE_BINARY_DIR}/generated, like
# the sources': "framework/math/grammar/FormulaParser.h".

find_program(LUMBRA_ANTLR3 antlr3 REQUIRED)
find_path(LUMBRA_ANTLR3C_INCLUDE_DIR antlr3.h REQUIRED)
find_library(LUMBRA_ANTLR3C_LIBRARY antlr3c REQUIRED)

function(lumbra_add_formula_grammar target grammar)
  set(out ${CMAKE_BINARY_DIR}/generated/framework/math/grammar)
  set(generated ${out}/FormulaLexer.c ${out}/FormulaParser.c ${out}/FormulaLexer.h ${out}/FormulaParser.h)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DANTLR3=${LUMBRA_ANTLR3} -DGRAMMAR=${grammar} -DOUT=${out}
            -P ${PROJECT_SOURCE_DIR}/cmake/RunAntlr3.cmake
    DEPENDS ${grammar} ${PROJECT_SOURCE_DIR}/cmake/RunAntlr3.cmake
    COMMENT "Generating the formula lexer and parser"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/FormulaLexer.c ${out}/FormulaParser.c)
  # Generated code is not ours to keep warning-clean.
  set_source_files_properties(${out}/FormulaLexer.c ${out}/FormulaParser.c PROPERTIES COMPILE_OPTIONS "-w")
  target_include_directories(${target} SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_include_directories(${target} SYSTEM PUBLIC ${LUMBRA_ANTLR3C_INCLUDE_DIR})
  target_link_libraries(${target} PUBLIC ${LUMBRA_ANTLR3C_LIBRARY})
endfunction()
