#pragma once
// The script library's parser and compiler recurse once per nested construct (brackets, blocks,
// chained if/while/for statements, chained assignments and conditionals), with no limit of their
// own, so deeply nested source would overflow the stack. Source is measured before it reaches
// the library and refused beyond the limit. Any thread.
#include <string_view>

namespace Vesk::AngelScriptEngine {

inline constexpr int kMaxScriptNesting = 400;

// An upper estimate of the recursion the code needs (comments and string literals skipped).
int MeasureScriptNesting(std::string_view code);

} // namespace Vesk::AngelScriptEngine
