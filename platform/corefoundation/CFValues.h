#pragma once
// The value objects of property lists beside CFString: numbers (integer or
// real), booleans, dates (seconds since 2001-01-01 00:00:00 UTC), byte data,
// arrays and dictionaries. Containers hold one reference to each element;
// dictionaries keep their keys (strings) in insertion order, so that a list
// written twice gives the same bytes.
#include "platform/corefoundation/CFString.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Platform::CF {

class CFNumber final : public CFObject {
public:
    explicit CFNumber(int64_t value) : m_integer(value), m_real(static_cast<double>(value)), m_isReal(false) {}
    explicit CFNumber(double value) : m_integer(0), m_real(value), m_isReal(true) {}
    bool IsReal() const { return m_isReal; }
    int64_t GetInteger() const { return m_isReal ? static_cast<int64_t>(m_real) : m_integer; }
    double GetReal() const { return m_real; }

private:
    int64_t m_integer;
    double m_real;
    bool m_isReal;
};

class CFBoolean final : public CFObject {
public:
    explicit CFBoolean(bool value) : m_value(value) {}
    bool GetValue() const { return m_value; }

private:
    bool m_value;
};

class CFDate final : public CFObject {
public:
    explicit CFDate(double secondsSince2001) : m_seconds(secondsSince2001) {}
    double GetSeconds() const { return m_seconds; }

private:
    double m_seconds;
};

class CFData final : public CFObject {
public:
    explicit CFData(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class CFArray final : public CFObject {
public:
    CFArray() = default;
    ~CFArray() override;
    long GetCount() const { return static_cast<long>(m_items.size()); }
    // The element at index (not retained), or null past the end.
    CFTypeRef GetAt(long index) const;
    // Adds one reference to item.
    void Append(CFTypeRef item);

private:
    std::vector<CFTypeRef> m_items;
};

class CFDictionary final : public CFObject {
public:
    CFDictionary() = default;
    ~CFDictionary() override;
    long GetCount() const { return static_cast<long>(m_entries.size()); }
    // The value for a key (not retained), or null.
    CFTypeRef GetValue(const std::u16string& key) const;
    CFTypeRef GetValue(const char* key) const;
    // Sets or replaces a value; adds one reference to key and value.
    void SetValue(CFStringRef key, CFTypeRef value);
    // Convenience: a key made from UTF-8 text.
    void SetValue(const char* key, CFTypeRef value);
    CFStringRef GetKeyAt(long index) const { return m_entries[static_cast<size_t>(index)].first; }
    CFTypeRef GetValueAt(long index) const { return m_entries[static_cast<size_t>(index)].second; }

private:
    std::vector<std::pair<CFStringRef, CFTypeRef>> m_entries;
};

using CFNumberRef = CFNumber*;
using CFBooleanRef = CFBoolean*;
using CFDateRef = CFDate*;
using CFDataRef = CFData*;
using CFArrayRef = CFArray*;
using CFDictionaryRef = CFDictionary*;

// The object as the given class, or null when it is another kind (or null).
template <class T>
T* CFCast(CFTypeRef object)
{
    return dynamic_cast<T*>(object);
}

// UTF-8 form of a string ("" for null; unpaired surrogates become U+FFFD).
std::string StringGetUTF8(CFStringRef string);
// Deep equality of two property-list values (reals compare by value, a real
// never equals an integer).
bool PropertyListEqual(CFTypeRef a, CFTypeRef b);

} // namespace Vesk::Platform::CF
