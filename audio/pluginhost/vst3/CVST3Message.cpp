/*
 * Stores message attributes as typed values under their names. Setters check the arguments, then
 * replace whatever the name held, even if its type was different. Getters go through Find and
 * leave their outputs untouched when they return kResultFalse.
 */
#include "audio/pluginhost/vst3/CVST3Message.h"

#include <algorithm>
#include <cstring>

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Gives null for a null name, an unknown name or a value of another type, so getInt on a value
// stored by setFloat fails instead of converting. The null test must come first, since a
// std::string key cannot be built from null.
template <class T>
T* Find(std::map<std::string, std::variant<int64, double, std::u16string, std::vector<unsigned char>>>& values, AttrID id)
{
    if (id == nullptr)
        return nullptr;
    auto it = values.find(id);
    return it != values.end() ? std::get_if<T>(&it->second) : nullptr;
}

} // namespace

tresult CVST3AttributeList::setInt(AttrID id, int64 value)
{
    if (id == nullptr)
        return kInvalidArgument;
    m_values[id] = value;
    return kResultOk;
}

tresult CVST3AttributeList::getInt(AttrID id, int64& value)
{
    const int64* found = Find<int64>(m_values, id);
    if (found == nullptr)
        return kResultFalse;
    value = *found;
    return kResultOk;
}

tresult CVST3AttributeList::setFloat(AttrID id, double value)
{
    if (id == nullptr)
        return kInvalidArgument;
    m_values[id] = value;
    return kResultOk;
}

tresult CVST3AttributeList::getFloat(AttrID id, double& value)
{
    const double* found = Find<double>(m_values, id);
    if (found == nullptr)
        return kResultFalse;
    value = *found;
    return kResultOk;
}

tresult CVST3AttributeList::setString(AttrID id, const TChar* string)
{
    if (id == nullptr || string == nullptr)
        return kInvalidArgument;
    std::u16string text;
    // The length is checked while copying, so the scan stops at the limit even if no terminator
    // has appeared. The limit is in bytes: 33554432 two-byte units still fit.
    for (std::size_t i = 0; string[i] != 0; ++i) {
        if ((i + 1) * sizeof(TChar) > kMaxValueSize)
            return kOutOfMemory;
        text.push_back(string[i]);
    }
    m_values[id] = std::move(text);
    return kResultOk;
}

tresult CVST3AttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    const std::u16string* found = Find<std::u16string>(m_values, id);
    if (found == nullptr || string == nullptr || sizeInBytes < sizeof(TChar))
        return kResultFalse;
    // One unit is kept for the terminator. A buffer of 8 bytes takes 3 characters, so "Hello"
    // comes back as "Hel", still with kResultOk. The size test above keeps the subtraction from
    // wrapping.
    const std::size_t units = std::min<std::size_t>(found->size(), sizeInBytes / sizeof(TChar) - 1);
    std::memcpy(string, found->data(), units * sizeof(TChar));
    string[units] = 0;
    return kResultOk;
}

tresult CVST3AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (id == nullptr || (data == nullptr && sizeInBytes > 0))
        return kInvalidArgument;
    if (sizeInBytes > kMaxValueSize)
        return kOutOfMemory;
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_values[id] = std::vector<unsigned char>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult CVST3AttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    const std::vector<unsigned char>* found = Find<std::vector<unsigned char>>(m_values, id);
    if (found == nullptr)
        return kResultFalse;
    // Lends the stored bytes without copying; the pointer holds only until this name is set again
    // or the list is destroyed.
    data = found->data();
    sizeInBytes = static_cast<uint32>(found->size());
    return kResultOk;
}

CVST3Message::CVST3Message() : m_attributes(new CVST3AttributeList()) {}

CVST3Message::~CVST3Message()
{
    // Gives back the message's own reference instead of deleting, so a plug-in that added a
    // reference can keep the list longer.
    m_attributes->release();
}

} // namespace Vesk::Audio::VST3Host
