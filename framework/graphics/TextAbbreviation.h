#pragma once

#include <string>

namespace Vesk::Graphics {

// Shortens a text to at most target bytes, giving up, in order: spaces (RemoveSpaces), then,
// word by word from the last, punctuation other than parentheses (with the option), lower-case
// vowels after a word's first character, doubled lower-case letters (and punctuation), then any
// removable character but a word's first; upper-case letters and bytes outside ASCII stay.
// What is still too long is cut at a UTF-8 character boundary. Any thread.
[[nodiscard]] std::string Abbreviate(const std::string& text, int target, bool punctuation);
// Removes the last (length - target) gaps between the pieces of the text split at " ". Any thread.
[[nodiscard]] std::string RemoveSpaces(const std::string& text, int target);
// The length of the longest prefix of at most length bytes that ends on a UTF-8 character
// boundary. Any thread.
[[nodiscard]] std::size_t Utf8PrefixLength(const std::string& text, std::size_t length);

} // namespace Vesk::Graphics
