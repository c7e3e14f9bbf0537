#pragma once
// The rewrite that lets a script action's code say "this" for the action's own global: every
// whole word this becomes the action's id. Ids come from skins (and from item names), so only ids
// that are identifiers with member and index parts are substituted; anything else could inject
// script text and is refused.
#include <string>
#include <string_view>

namespace Vesk::AppEngineAngelScript {

// True for a non-empty id of letters, digits, '_', '.', '[' and ']' only.
[[nodiscard]] bool IsSafeThisName(std::string_view name);
// code with every whole word "this" replaced by name (a word character is a letter, a digit or
// '_').
[[nodiscard]] std::string ReplaceThisWord(std::string_view code, std::string_view name);
// The message that refuses name.
[[nodiscard]] std::string UnsafeThisNameMessage(std::string_view name);

} // namespace Vesk::AppEngineAngelScript
