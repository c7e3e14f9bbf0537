#pragma once
// Typed readers over any attribute set, with the fixed rules every skin and model builder relies on.
// Numbers are parsed in the "C" locale whatever the user's locale.
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/CColor.h"

namespace Vesk::Containers {

class INamedAttributes;

bool AttributeEquals(const IConstNamedAttributes& attributes, const char* name, const char* text);
// The text is "true" or "1".
bool IsAttributeTrue(const IConstNamedAttributes& attributes, const char* name);
bool IsTrueText(const char* text);
// The text is "false" or "0".
bool IsAttributeFalse(const IConstNamedAttributes& attributes, const char* name);
bool IsFalseText(const char* text);
// The leading number of the text, else 1.0 for "true", 0.0 for "false", else the default.
double GetAttributeDouble(const IConstNamedAttributes& attributes, const char* name, double defaultValue);
// The same for a text already read (null when absent).
double ReadDoubleText(const char* text, double defaultValue);
// The number when the whole non-empty text is one, else 1.0 / 0.0 / the default as above.
double GetAttributeDoubleStrict(const IConstNamedAttributes& attributes, const char* name, double defaultValue);
float GetAttributeFloat(const IConstNamedAttributes& attributes, const char* name, float defaultValue);
int GetAttributeInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
int GetAttributeIntStrict(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
// "#" followed by hexadecimal RRGGBB; the default without "#".
Core::CColor GetAttributeColor(const IConstNamedAttributes& attributes, const char* name, const Core::CColor& defaultColor);
// The same for a text already read (null when absent).
Core::CColor ReadColorText(const char* text, const Core::CColor& defaultColor);
// A new[] text (the caller frees it) with the path made absolute against the base folder; null when absent.
char* GetAttributePath(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder);
// Replaces delimited variable names (delimiter on both sides) by their values; true when something was
// replaced (the text is left unchanged otherwise).
bool ExpandVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter);
bool ExpandVariablesInAll(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter);
// Copies every pair whose name begins with the prefix, under the name without the prefix.
void CopyAttributesWithPrefix(const IConstNamedAttributes& source, INamedAttributes& target, const char* prefix);

} // namespace Vesk::Containers
