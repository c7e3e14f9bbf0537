#include "framework/core/containers/NamedAttributeReaders.h"

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/INamedAttributes.h"
#include "framework/core/system/Paths.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Containers {

namespace {

bool TextIs(const char* text, const char* expected)
{
    return text != nullptr && std::strcmp(text, expected) == 0;
}

// The "true"/"false" words stand for 1 and 0 when the text is no number.
template <class T>
bool WordValue(const char* text, T& value)
{
    if (TextIs(text, "true")) {
        value = T(1);
        return true;
    }
    if (TextIs(text, "false")) {
        value = T(0);
        return true;
    }
    return false;
}

} // namespace

bool AttributeEquals(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
    return Core::TextEquals(attributes.GetValue(name), text);
}

bool IsAttributeTrue(const IConstNamedAttributes& attributes, const char* name)
{
    return IsTrueText(attributes.GetValue(name));
}

bool IsTrueText(const char* text)
{
    return TextIs(text, "true") || TextIs(text, "1");
}

bool IsAttributeFalse(const IConstNamedAttributes& attributes, const char* name)
{
    return IsFalseText(attributes.GetValue(name));
}

bool IsFalseText(const char* text)
{
    return TextIs(text, "false") || TextIs(text, "0");
}

double GetAttributeDouble(const IConstNamedAttributes& attributes, const char* name, double defaultValue)
{
    return ReadDoubleText(attributes.GetValue(name), defaultValue);
}

double ReadDoubleText(const char* text, double defaultValue)
{
    double value = 0.0;
    if (text != nullptr && Core::ParseDouble(text, value) > 0)
        return value;
    return WordValue(text, value) ? value : defaultValue;
}

double GetAttributeDoubleStrict(const IConstNamedAttributes& attributes, const char* name, double defaultValue)
{
    const char* text = attributes.GetValue(name);
    double value = 0.0;
    if (text != nullptr && text[0] != '\0' && Core::ParseDouble(text, value) == Core::TextLength(text))
        return value;
    return WordValue(text, value) ? value : defaultValue;
}

float GetAttributeFloat(const IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
    const char* text = attributes.GetValue(name);
    double value = 0.0;
    if (text != nullptr && Core::ParseDouble(text, value) > 0)
        return static_cast<float>(value);
    return WordValue(text, value) ? static_cast<float>(value) : defaultValue;
}

int GetAttributeInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    const char* text = attributes.GetValue(name);
    int value = 0;
    if (text != nullptr && Core::ParseInt(text, value, 10) > 0)
        return value;
    return WordValue(text, value) ? value : defaultValue;
}

int GetAttributeIntStrict(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    const char* text = attributes.GetValue(name);
    int value = 0;
    if (text != nullptr && text[0] != '\0' && Core::ParseInt(text, value, 10) == Core::TextLength(text))
        return value;
    return WordValue(text, value) ? value : defaultValue;
}

Core::CColor GetAttributeColor(const IConstNamedAttributes& attributes, const char* name, const Core::CColor& defaultColor)
{
    return ReadColorText(attributes.GetValue(name), defaultColor);
}

Core::CColor ReadColorText(const char* text, const Core::CColor& defaultColor)
{
    if (text == nullptr || std::strchr(text, '#') == nullptr)
        return defaultColor;
    const unsigned long number = std::strtoul(text + 1, nullptr, 16);
    return Core::CColor(static_cast<std::uint8_t>((number >> 16) & 0xFF), static_cast<std::uint8_t>((number >> 8) & 0xFF),
                        static_cast<std::uint8_t>(number & 0xFF));
}

char* GetAttributePath(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
        return nullptr;
    Core::CCharString path(text);
    if (path.IsEmpty())
        return path.Duplicate();
    System::NormalizePath(path);
    if (path.GetString()[0] == '/')
        return path.Duplicate();
    Core::CCharString absolute(baseFolder);
    System::AppendPathComponent(absolute, path.GetString());
    System::NormalizePath(absolute);
    return absolute.Duplicate();
}

bool ExpandVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter)
{
    const char* source = text.GetString();
    const char* open = std::strchr(source, delimiter);
    if (open == nullptr || delimiter == '\0')
        return false;
    Core::CCharString output;
    const char* copiedUpTo = source;
    bool replaced = false;
    for (;;) {
        const char* close = std::strchr(open + 1, delimiter);
        if (close == nullptr)
            break;
        const std::string variable(open + 1, close);
        const char* value = variables.GetValue(variable.c_str());
        if (value != nullptr) {
            output.AppendN(copiedUpTo, static_cast<int>(open - copiedUpTo));
            output.Append(value);
            copiedUpTo = close + 1;
            replaced = true;
            open = std::strchr(close + 1, delimiter);
            if (open == nullptr)
                break;
        } else {
            open = close;
        }
    }
    if (!replaced)
        return false;
    output.Append(copiedUpTo);
    text = output;
    return true;
}

bool ExpandVariablesInAll(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter)
{
    // Collect first: storing a value while the iterators walk is not allowed.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changed;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
        if (values->GetValue() == nullptr)
            continue;
        Core::CCharString value(values->GetValue());
        if (ExpandVariables(variables, value, delimiter))
            changed.emplace_back(Core::CCharString(names->GetValue()), value);
    }
    for (const auto& entry : changed)
        attributes.SetValue(entry.first.GetString(), entry.second.GetString());
    return !changed.empty();
}

void CopyAttributesWithPrefix(const IConstNamedAttributes& source, INamedAttributes& target, const char* prefix)
{
    const std::size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
    // A held set is walked in place (its order is the iterators' one), without iterator objects.
    if (const CNamedAttributes* held = source.AsNamedAttributes()) {
        for (const CNamedAttributes::SEntry& entry : held->GetEntries()) {
            if (std::strncmp(entry.first, prefix != nullptr ? prefix : "", prefixLength) == 0)
                target.SetValue(entry.first + prefixLength, entry.second);
        }
        return;
    }
    std::unique_ptr<IConstValueIterator<const char*>> names(source.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(source.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
        const char* name = names->GetValue();
        if (name == nullptr || std::strncmp(name, prefix != nullptr ? prefix : "", prefixLength) != 0)
            continue;
        target.SetValue(name + prefixLength, values->GetValue());
    }
}

} // namespace Vesk::Containers
