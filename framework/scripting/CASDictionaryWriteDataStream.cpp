/*
 * Stores C++ values as dictionary entries that the reading stream can convert back. Integers
 * funnel through WriteInt64, floats through WriteDouble and encoded bytes through WriteString,
 * which keeps the set of entry types small. Only WriteObject can return false. The dictionary must
 * not be null, since the writes use it unchecked.
 */
#include "framework/scripting/CASDictionaryWriteDataStream.h"

#include "framework/core/coreutilities/Base64.h"
#include "framework/core/serialization/ISerializable.h"

#include <angelscript/scriptdictionary.h>

#include <memory>
#include <string>

namespace Vesk::AngelScriptEngine {

CASDictionaryWriteDataStream::CASDictionaryWriteDataStream(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                                                           const CASDictionaryWriteDataStream* parent)
    : CASDictionaryStreamBase(engine, dictionary,
                              parent ? &static_cast<const CASDictionaryStreamBase*>(parent)->GetRoot() : nullptr)
{
}

bool CASDictionaryWriteDataStream::WriteBool(const char* name, const bool& value)
{
    bool copy = value;
    // A null name becomes an empty key, because the key's string object cannot be built from null.
    m_dictionary->Set(name ? name : "", &copy, AngelScript::asTYPEID_BOOL);
    return true;
}

bool CASDictionaryWriteDataStream::WriteInt(const char* name, const std::int32_t& value)
{
    return WriteInt64(name, static_cast<std::int64_t>(value));
}

bool CASDictionaryWriteDataStream::WriteInt64(const char* name, const std::int64_t& value)
{
    m_dictionary->Set(name ? name : "", static_cast<AngelScript::asINT64>(value));
    return true;
}

bool CASDictionaryWriteDataStream::WriteFloat(const char* name, const float& value)
{
    return WriteDouble(name, static_cast<double>(value));
}

bool CASDictionaryWriteDataStream::WriteDouble(const char* name, const double& value)
{
    m_dictionary->Set(name ? name : "", value);
    return true;
}

bool CASDictionaryWriteDataStream::WriteString(const char* name, const char* text)
{
    std::string value = text ? text : "";
    m_dictionary->Set(name ? name : "", &value, m_stringTypeId);
    return true;
}

bool CASDictionaryWriteDataStream::WriteData(const char* name, const void* data, std::size_t size)
{
    // Null data counts as zero bytes, whatever size says.
    std::unique_ptr<char[]> text(CoreUtilities::EncodeBase64(static_cast<const unsigned char*>(data), data ? size : 0));
    return WriteString(name, text.get());
}

bool CASDictionaryWriteDataStream::WriteObject(const char* name, const Serialization::ISerialize& object)
{
    AngelScript::CScriptDictionary* nested = AngelScript::CScriptDictionary::Create(m_engine);
    if (!nested)
        return false;
    bool written = false;
    {
        CASDictionaryWriteDataStream stream(m_engine, nested);
        written = object.Serialize(stream);
    }
    // Set only after Serialize succeeds, so a failed object leaves an earlier entry of that name
    // in place. The dictionary takes its own reference to the handle; the Release below drops the
    // one from Create.
    if (written)
        m_dictionary->Set(name ? name : "", &nested, m_dictionaryTypeId);
    nested->Release();
    return written;
}

} // namespace Vesk::AngelScriptEngine
