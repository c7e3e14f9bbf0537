/*
 * Declares the message object and the attribute list it owns, both reference counted. The message
 * creates its list at construction and releases it at destruction, so getAttributes has a list to
 * return throughout the message's life.
 */
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "audio/pluginhost/vst3/TVST3Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// The named values a message carries between a plug-in's component and controller. A plug-in
// cannot store a value larger than kMaxValueSize. Used by one thread at a time.
class CVST3AttributeList : public TVST3Object<Steinberg::Vst::IAttributeList> {
public:
    // 64 MiB, counted in bytes for strings and binary data alike.
    static constexpr Steinberg::uint32 kMaxValueSize = 64u << 20;

    CVST3AttributeList() = default;

    Steinberg::tresult setInt(Steinberg::Vst::AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult getInt(Steinberg::Vst::AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult setFloat(Steinberg::Vst::AttrID id, double value) override;
    Steinberg::tresult getFloat(Steinberg::Vst::AttrID id, double& value) override;
    Steinberg::tresult setString(Steinberg::Vst::AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult getString(Steinberg::Vst::AttrID id, Steinberg::Vst::TChar* string,
                                 Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult setBinary(Steinberg::Vst::AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult getBinary(Steinberg::Vst::AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    ~CVST3AttributeList() override = default;
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<unsigned char>>;
    // One entry per name, whatever its type, so an integer and a string cannot share a name.
    std::map<std::string, Value> m_values;
};

// A message with its identifier and attribute list.
class CVST3Message : public TVST3Object<Steinberg::Vst::IMessage> {
public:
    CVST3Message();

    // The pointer is valid only until the next setMessageID or the end of the message.
    Steinberg::FIDString getMessageID() override { return m_id.c_str(); }
    // Null is replaced because a std::string cannot be assigned from it.
    void setMessageID(Steinberg::FIDString id) override { m_id = id != nullptr ? id : ""; }
    // No reference is added here; a caller that keeps the list must add its own.
    Steinberg::Vst::IAttributeList* getAttributes() override { return m_attributes; }

private:
    // Private, so that outside code ends a message through release and not delete.
    ~CVST3Message() override;
    std::string m_id;
    CVST3AttributeList* m_attributes;
};

} // namespace Vesk::Audio::VST3Host
