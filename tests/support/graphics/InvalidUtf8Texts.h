#pragma once
// Byte strings that are not UTF-8, each one way text from outside (skins, presets, peers) goes
// wrong, for the tests of everything that normalises, measures or draws text.

namespace Vesk::TestSupport {

inline constexpr const char* kInvalidUtf8Texts[] = {
    "\xC3",               // a two-byte lead at the end
    "\xFC",               // a six-byte lead, no longer UTF-8
    "\xED\xA0\x80",       // an encoded surrogate (U+D800)
    "\xC0\x80",           // an overlong NUL
    "\xF4\x90\x80\x80",   // beyond U+10FFFF
    "ab\xFF",             // a byte that never occurs, after ASCII
    "e\xCC\x81 \xE2\x82", // valid combining text, then a truncated sequence
};

} // namespace Vesk::TestSupport
