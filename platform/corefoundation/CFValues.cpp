/*
 * Implements reference counting for the containers, dictionary lookup, conversion of strings to
 * UTF-8 and deep comparison. Containers retain what they store and release it in their
 * destructors, while their getters lend pointers without a reference. PropertyListEqual and
 * ContainersEqual call each other, so the recursion goes as deep as the lists are nested.
 */
#include "platform/corefoundation/CFValues.h"

#include <utf8.h>

namespace Vesk::Platform::CF {

CFArray::~CFArray()
{
    for (CFTypeRef item : m_items)
        Release(item);
}

CFTypeRef CFArray::GetAt(long index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void CFArray::Append(CFTypeRef item)
{
    m_items.push_back(Retain(item));
}

CFDictionary::~CFDictionary()
{
    for (auto& [key, value] : m_entries) {
        Release(key);
        Release(value);
    }
}

CFTypeRef CFDictionary::GetValue(const std::u16string& key) const
{
    // A linear search that compares code units exactly, without case folding or normalization.
    for (const auto& [k, v] : m_entries)
        if (k->GetUnits() == key)
            return v;
    return nullptr;
}

CFTypeRef CFDictionary::GetValue(const char* key) const
{
    CFStringRef text = StringCreateWithUTF8(key);
    if (!text)
        return nullptr;
    // The value is held by its entry, so releasing the temporary key does not affect it.
    CFTypeRef value = GetValue(text->GetUnits());
    Release(text);
    return value;
}

void CFDictionary::SetValue(CFStringRef key, CFTypeRef value)
{
    if (!key || !value)
        return;
    // Retained before the old value is released; otherwise setting the same object again could
    // destroy it.
    Retain(value);
    for (auto& [k, v] : m_entries) {
        if (k->GetUnits() == key->GetUnits()) {
            Release(v);
            v = value;
            // The entry keeps its old key object and its position, so only the value changes
            // hands.
            return;
        }
    }
    Retain(key);
    m_entries.emplace_back(key, value);
}

void CFDictionary::SetValue(const char* key, CFTypeRef value)
{
    CFStringRef text = StringCreateWithUTF8(key);
    // A stored key gets its own reference here, so the temporary one is dropped afterwards.
    SetValue(text, value);
    Release(text);
}

std::string StringGetUTF8(CFStringRef string)
{
    std::string out;
    if (!string)
        return out;
    const std::u16string& units = string->GetUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        utf8::append(static_cast<uint32_t>(cp), std::back_inserter(out));
    }
    return out;
}

namespace {

bool ContainersEqual(CFTypeRef a, CFTypeRef b)
{
    if (auto* x = CFCast<CFArray>(a)) {
        auto* y = CFCast<CFArray>(b);
        if (!y || x->GetCount() != y->GetCount())
            return false;
        for (long i = 0; i < x->GetCount(); ++i)
            if (!PropertyListEqual(x->GetAt(i), y->GetAt(i)))
                return false;
        return true;
    }
    auto* x = CFCast<CFDictionary>(a);
    auto* y = CFCast<CFDictionary>(b);
    if (!x || !y || x->GetCount() != y->GetCount())
        return false;
    // One direction is enough: keys are unique and the counts match. Order does not matter, and a
    // missing key yields null, which equals no stored value.
    for (long i = 0; i < x->GetCount(); ++i)
        if (!PropertyListEqual(x->GetValueAt(i), y->GetValue(x->GetKeyAt(i)->GetUnits())))
            return false;
    return true;
}

} // namespace

bool PropertyListEqual(CFTypeRef a, CFTypeRef b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    if (auto* x = CFCast<CFString>(a)) {
        auto* y = CFCast<CFString>(b);
        return y && x->GetUnits() == y->GetUnits();
    }
    if (auto* x = CFCast<CFNumber>(a)) {
        auto* y = CFCast<CFNumber>(b);
        // Integer 1 and real 1.0 differ here, before the values are looked at.
        if (!y || x->IsReal() != y->IsReal())
            return false;
        return x->IsReal() ? x->GetReal() == y->GetReal() : x->GetInteger() == y->GetInteger();
    }
    if (auto* x = CFCast<CFBoolean>(a)) {
        auto* y = CFCast<CFBoolean>(b);
        return y && x->GetValue() == y->GetValue();
    }
    if (auto* x = CFCast<CFDate>(a)) {
        auto* y = CFCast<CFDate>(b);
        return y && x->GetSeconds() == y->GetSeconds();
    }
    if (auto* x = CFCast<CFData>(a)) {
        auto* y = CFCast<CFData>(b);
        return y && x->GetBytes() == y->GetBytes();
    }
    return ContainersEqual(a, b);
}

} // namespace Vesk::Platform::CF
