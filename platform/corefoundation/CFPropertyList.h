#pragma once
// Property lists in their two file forms: binary ("bplist00") and XML.
// Reading takes outside data: every offset, count and reference is checked
// against the data, nesting is capped at kMaxDepth, cycles are refused, and
// nothing is allocated beyond what the data itself holds (at most kMaxBytes
// of input). A refused list gives null, never a partial one.
#include "platform/corefoundation/CFValues.h"

#include <cstddef>
#include <cstdint>

namespace Vesk::Platform::CF {

enum CFPropertyListFormat : int {
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};

constexpr int kPropertyListMaxDepth = 64;
constexpr size_t kPropertyListMaxBytes = 64u << 20;

// A list from its bytes in either form (+1 reference), or null. format (may
// be null) receives the form that was read.
CFTypeRef PropertyListCreateWithData(const uint8_t* bytes, size_t size, CFPropertyListFormat* format = nullptr);
CFTypeRef PropertyListCreateWithData(CFDataRef data, CFPropertyListFormat* format = nullptr);
// The bytes of a list in the given form (+1 reference), or null when the
// object is no property list (or nests deeper than kPropertyListMaxDepth).
CFDataRef PropertyListCreateData(CFTypeRef list, CFPropertyListFormat format);

// The two forms (CFBinaryPropertyList.cpp, CFXMLPropertyList.cpp).
CFTypeRef BinaryPropertyListRead(const uint8_t* bytes, size_t size);
bool BinaryPropertyListWrite(CFTypeRef list, std::vector<uint8_t>& out);
CFTypeRef XMLPropertyListRead(const uint8_t* bytes, size_t size);
bool XMLPropertyListWrite(CFTypeRef list, std::vector<uint8_t>& out);

} // namespace Vesk::Platform::CF
