/*
 * Turns entries of a script dictionary back into C++ values for a deserializer. A scalar read
 * first tries the dictionary's own conversion of a primitive entry, then falls back to parsing a
 * string entry; the 32-bit integer and the float go through their 64-bit counterparts and narrow
 * the result. Strings and base-64 bytes come from string entries alone. A nested object gets a
 * stream of its own over the inner dictionary, tied to the root stream so that both give the same
 * context.
 */
#include "framework/scripting/CASDictionaryReadDataStream.h"

#include "framework/core/coreutilities/Base64.h"
#include "framework/core/serialization/ISerializable.h"

#include <angelscript/scriptdictionary.h>

#include <cstring>
#include <locale>
#include <sstream>

namespace Vesk::AngelScriptEngine {

CASDictionaryReadDataStream::CASDictionaryReadDataStream(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                                                         const CASDictionaryReadDataStream* parent)
    : CASDictionaryStreamBase(engine, dictionary,
                              parent ? &static_cast<const CASDictionaryStreamBase*>(parent)->GetRoot() : nullptr)
{
}

// The dictionary's own conversions of a primitive entry (it would also turn any object, a string
// among them, into true).
bool CASDictionaryReadDataStream::HasPrimitive(const char* name) const
{
    // An object's type id has a bit inside this mask, a primitive's has none. Without the test a
    // string "0" would leave ReadBool as true instead of reaching ParseText.
    return name && m_dictionary && m_dictionary->Exists(name) &&
           (m_dictionary->GetTypeId(name) & AngelScript::asTYPEID_MASK_OBJECT) == 0;
}

bool CASDictionaryReadDataStream::ReadText(const char* name, std::string& text) const
{
    return name && m_dictionary && m_dictionary->Get(name, &text, m_stringTypeId);
}

// A string entry read with the stream extraction of T in the "C" locale (trailing text allowed).
template <class T>
bool CASDictionaryReadDataStream::ParseText(const char* name, T& value) const
{
    std::string text;
    if (!ReadText(name, text))
        return false;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // A failed extraction may overwrite its target, so it works on parsed and value stays
    // untouched. Bool takes only 0 or 1 ("true" fails), "12abc" gives an integer 12, and a number
    // out of range for T fails.
    T parsed{};
    stream >> parsed;
    if (stream.fail() || stream.bad())
        return false;
    value = parsed;
    return true;
}

bool CASDictionaryReadDataStream::ReadBool(const char* name, bool& value) const
{
    bool typed = false;
    if (HasPrimitive(name) && m_dictionary->Get(name, &typed, AngelScript::asTYPEID_BOOL)) {
        value = typed;
        return true;
    }
    return ParseText(name, value);
}

bool CASDictionaryReadDataStream::ReadInt64(const char* name, std::int64_t& value) const
{
    AngelScript::asINT64 typed = 0;
    if (HasPrimitive(name) && m_dictionary->Get(name, typed)) {
        value = typed;
        return true;
    }
    return ParseText(name, value);
}

bool CASDictionaryReadDataStream::ReadInt(const char* name, std::int32_t& value) const
{
    std::int64_t wide = value;
    if (ReadInt64(name, wide)) {
        // Keeps the low 32 bits instead of clamping: 3000000000 becomes -1294967296 and 4294967297
        // becomes 1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
        return true;
    }
    return ParseText(name, value);
}

bool CASDictionaryReadDataStream::ReadDouble(const char* name, double& value) const
{
    double typed = 0.0;
    if (HasPrimitive(name) && m_dictionary->Get(name, typed)) {
        value = typed;
        return true;
    }
    return ParseText(name, value);
}

bool CASDictionaryReadDataStream::ReadFloat(const char* name, float& value) const
{
    double wide = value;
    if (ReadDouble(name, wide)) {
        value = static_cast<float>(wide);
        return true;
    }
    return ParseText(name, value);
}

bool CASDictionaryReadDataStream::ReadString(const char* name, char*& text) const
{
    std::string value;
    if (!ReadText(name, value))
        return false;
    // The caller owns this array and frees it with delete[]; the extra byte holds the terminator.
    text = new char[value.size() + 1];
    std::memcpy(text, value.c_str(), value.size() + 1);
    return true;
}

bool CASDictionaryReadDataStream::ReadData(const char* name, unsigned char*& data, std::int32_t& size) const
{
    std::string text;
    if (!ReadText(name, text))
        return false;
    data = CoreUtilities::DecodeBase64(text.c_str(), size);
    return true;
}

bool CASDictionaryReadDataStream::ReadData64(const char* name, unsigned char*& data, std::size_t& size) const
{
    std::string text;
    if (!ReadText(name, text))
        return false;
    data = CoreUtilities::DecodeBase64(text.c_str(), size);
    return true;
}

bool CASDictionaryReadDataStream::ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const
{
    std::string text;
    if (!ReadText(name, text))
        return false;
    // A null buffer asks for the size alone and succeeds. With a buffer too small nothing is
    // decoded, but capacity still receives the size to retry with: "AQID" holds 3 bytes, so
    // capacity 2 gives false and becomes 3.
    std::size_t const needed = CoreUtilities::DecodedBase64Size(text.c_str(), text.size());
    bool const fits = !buffer || capacity >= needed;
    if (buffer && fits)
        CoreUtilities::DecodeBase64Into(static_cast<unsigned char*>(buffer), text.c_str());
    capacity = needed;
    return fits;
}

bool CASDictionaryReadDataStream::ReadObject(const char* name, Serialization::IDeSerialize& object) const
{
    AngelScript::CScriptDictionary* nested = nullptr;
    if (!name || !m_dictionary || !m_dictionary->Get(name, &nested, m_dictionaryTypeId) || !nested)
        return false;
    bool result = false;
    {
        // The inner block ends this stream before Release can destroy the dictionary it points to.
        CASDictionaryReadDataStream stream(m_engine, nested, this);
        result = object.DeSerialize(stream);
    }
    // Gives back the reference Get added to the handle, whatever DeSerialize returned.
    nested->Release();
    return result;
}

bool CASDictionaryReadDataStream::HasValue(const char* name) const
{
    return name && m_dictionary && m_dictionary->Exists(name);
}

} // namespace Vesk::AngelScriptEngine
