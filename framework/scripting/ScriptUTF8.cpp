// The script namespace utf8: an iterator over the code points of a UTF-8 string (byte-offset
// positions) and the whole-string functions isValid, replaceInvalid and length.
#include "framework/scripting/ScriptAddOns.h"
#include "framework/scripting/ScriptRegistration.h"

#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

namespace Vesk::AngelScriptEngine {
namespace {

// Walks its own copy of the text. m_position is a byte offset, and m_beforeFirst marks the state
// ahead of the first code point, in which a new iterator starts, so that next() in a loop begins
// with the first one.
class CUTF8Iterator {
public:
    CUTF8Iterator() = default;
    explicit CUTF8Iterator(const std::string& text) : m_text(text) {}

    // Returns an empty string for an empty text, because there is nothing to decode at offset 0.
    std::string First()
    {
        m_position = 0;
        m_beforeFirst = false;
        return CodePointAtPosition();
    }

    // Steps back once from the end, so an empty text gives an empty string and leaves the iterator
    // before the first code point.
    std::string Last()
    {
        m_position = m_text.size();
        return Previous(1);
    }

    // In "aé" (3 bytes) a new iterator returns "a" at offset 0, then "é" at offset 1, then an
    // empty string at offset 3. From there Previous(1) returns "é" again.
    std::string Next(std::uint32_t increment)
    {
        if (increment == 0)
            return m_beforeFirst ? std::string() : CodePointAtPosition();
        // Leaving the state before the first code point uses up one step without moving.
        std::uint32_t const steps = m_beforeFirst ? increment - 1 : increment;
        m_beforeFirst = false;
        try {
            auto it = m_text.cbegin() + static_cast<std::ptrdiff_t>(m_position);
            for (std::uint32_t i = 0; i < steps; ++i) {
                utf8::next(it, m_text.cend());
                // Stored after each step, so when utf8::next throws at the end or at invalid
                // bytes, the iterator stays at the last position it reached.
                m_position = static_cast<std::size_t>(it - m_text.cbegin());
            }
        } catch (const utf8::exception&) {
            return {};
        }
        return CodePointAtPosition();
    }

    // From offset 1 in "aé" the first call returns "a"; the second finds the beginning, returns an
    // empty string and puts the iterator before the first code point, where Next(1) returns "a"
    // again.
    std::string Previous(std::uint32_t increment)
    {
        try {
            auto it = m_text.cbegin() + static_cast<std::ptrdiff_t>(m_position);
            for (std::uint32_t i = 0; i < increment; ++i) {
                if (it == m_text.cbegin()) {
                    m_beforeFirst = true;
                    return {};
                }
                utf8::prior(it, m_text.cbegin());
                m_position = static_cast<std::size_t>(it - m_text.cbegin());
            }
        } catch (const utf8::exception&) {
            return {};
        }
        m_beforeFirst = false;
        std::string codePoint = CodePointAtPosition();
        if (codePoint.empty())
            m_beforeFirst = true;
        return codePoint;
    }

    // The result counts bytes, not code points: in "éa" the "a" has index 2. It is -1 before the
    // first code point and at the end.
    int Index() const { return m_beforeFirst || m_position >= m_text.size() ? -1 : static_cast<int>(m_position); }

private:
    // Decodes without moving. peek_next throws at the end of the text and at an invalid sequence,
    // and both come back as an empty string.
    std::string CodePointAtPosition() const
    {
        try {
            std::uint32_t const codePoint =
                utf8::peek_next(m_text.cbegin() + static_cast<std::ptrdiff_t>(m_position), m_text.cend());
            std::string encoded;
            utf8::append(codePoint, std::back_inserter(encoded));
            return encoded;
        } catch (const utf8::exception&) {
            return {};
        }
    }

    std::string m_text;
    std::size_t m_position = 0;
    bool m_beforeFirst = true;
};

// The script value: the library places value types at 4-byte boundaries of its stack, so the
// value holds only the address of the iterator, stored bytewise.
struct SIteratorValue {
    unsigned char address[sizeof(CUTF8Iterator*)];

    // Copies the bytes because the array need not be aligned for a pointer. One of the construct
    // functions must have run before.
    CUTF8Iterator& Get() const
    {
        CUTF8Iterator* iterator = nullptr;
        std::memcpy(&iterator, address, sizeof iterator);
        return *iterator;
    }
    void Set(CUTF8Iterator* iterator) { std::memcpy(address, &iterator, sizeof iterator); }
};

// The value arrives as raw storage, so the construct functions only write the address. Each
// allocates one iterator, which belongs to this value until Destruct deletes it.
void Construct(SIteratorValue* value)
{
    value->Set(new CUTF8Iterator());
}
void ConstructFromText(const std::string& text, SIteratorValue* value)
{
    value->Set(new CUTF8Iterator(text));
}
// Allocates a second iterator; with a copied address, both values would delete the same one.
void ConstructCopy(const SIteratorValue& other, SIteratorValue* value)
{
    value->Set(new CUTF8Iterator(other.Get()));
}
void Destruct(SIteratorValue* value)
{
    delete &value->Get();
}
// Copies text and position into the iterator this value already owns, so neither address changes
// and nothing leaks.
SIteratorValue& Assign(const SIteratorValue& other, SIteratorValue* value)
{
    value->Get() = other.Get();
    return *value;
}
std::string First(SIteratorValue* value)
{
    return value->Get().First();
}
std::string Last(SIteratorValue* value)
{
    return value->Get().Last();
}
std::string Next(std::uint32_t increment, SIteratorValue* value)
{
    return value->Get().Next(increment);
}
std::string Previous(std::uint32_t increment, SIteratorValue* value)
{
    return value->Get().Previous(increment);
}
int Index(const SIteratorValue* value)
{
    return value->Get().Index();
}

bool IsValid(const std::string& text)
{
    return utf8::is_valid(text.cbegin(), text.cend());
}

std::string ReplaceInvalid(const std::string& text)
{
    std::string repaired;
    utf8::replace_invalid(text.cbegin(), text.cend(), std::back_inserter(repaired));
    return repaired;
}

// Counts code points, so "aé" gives 2. Invalid UTF-8 raises a script exception with the library's
// text when a context is active, and the result is 0.
std::uint32_t Length(const std::string& text)
{
    try {
        return static_cast<std::uint32_t>(utf8::distance(text.cbegin(), text.cend()));
    } catch (const utf8::exception& error) {
        if (asIScriptContext* context = AngelScript::asGetActiveContext())
            context->SetException(error.what());
        return 0;
    }
}

// Registers into the engine's current default namespace, which the caller must have set. The type
// string must exist already, since the declarations use it.
bool RegisterIterator(asIScriptEngine& engine)
{
    using namespace AngelScript;
    // asGetTypeTraits derives the flags from the C++ type, so that the engine passes the value the
    // way native functions expect.
    bool ok = engine.RegisterObjectType("iterator", sizeof(SIteratorValue), asOBJ_VALUE | asGetTypeTraits<SIteratorValue>()) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "iterator", asBEHAVE_CONSTRUCT, "void f()", Construct) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "iterator", asBEHAVE_CONSTRUCT, "void f(const string &in)", ConstructFromText) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "iterator", asBEHAVE_CONSTRUCT, "void f(const iterator& in)", ConstructCopy) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "iterator", asBEHAVE_DESTRUCT, "void f()", Destruct) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "iterator", "iterator& opAssign(const iterator &in)", Assign) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "iterator", "string first()", First) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "iterator", "string last()", Last) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "iterator", "string next(uint inc=1)", Next) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "iterator", "string previous(uint inc=1)", Previous) >= 0;
    return ok && VESK_AS_METHOD(engine, "iterator", "int index()const", Index) >= 0;
}

} // namespace

bool RegisterScriptUTF8(asIScriptEngine& engine)
{
    // Copied into a string, because the engine's own text may change with the next
    // SetDefaultNamespace.
    std::string const previous = engine.GetDefaultNamespace();
    bool ok = engine.SetDefaultNamespace("utf8") >= 0 && RegisterIterator(engine);
    ok = ok && VESK_AS_GLOBAL(engine, "bool isValid(const string& in)", IsValid) >= 0;
    ok = ok && VESK_AS_GLOBAL(engine, "string replaceInvalid(const string& in)", ReplaceInvalid) >= 0;
    ok = ok && VESK_AS_GLOBAL(engine, "uint length(const string& in)", Length) >= 0;
    // Restored after a failure too, so that later registrations do not land in utf8.
    engine.SetDefaultNamespace(previous.c_str());
    return ok;
}

} // namespace Vesk::AngelScriptEngine
