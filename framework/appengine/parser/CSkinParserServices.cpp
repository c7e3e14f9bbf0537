// The services element handlers call on the parser: number attributes that may be formulas, file
// attributes resolved against the skin folder, recorded content, text expansion and context snapshots.
#include "framework/appengine/parser/CSkinParser.h"

#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/system/Paths.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vesk::AppEngine {

namespace {

// The whole text as a base-10 int (leading white space and a sign accepted; empty gives 0).
bool ParseWholeInt(const char* text, int& value)
{
    if (*text == '\0') {
        value = 0;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

std::string Concatenate(const std::vector<const char*>& parts, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < parts.size(); ++i)
        text += parts[i] != nullptr ? parts[i] : "";
    return text;
}

} // namespace

void CSkinParser::SetSkinFolder(const char* path)
{
    m_context.m_skinFolder = path != nullptr ? path : "";
}

Graphics::CSkinFileAccess CSkinParser::GetScriptFileAccess() const
{
    if (m_fileAccess)
        return *m_fileAccess;
    Graphics::CSkinFileAccess access;
    access.SetSkinFolder(m_context.m_skinFolder);
    return access;
}

void CSkinParser::FollowParseOf(const CSkinParser& enclosing)
{
    m_budget = enclosing.m_budget;
    m_fileAccess = enclosing.GetScriptFileAccess();
    m_runsBuildTimeScripts = enclosing.m_runsBuildTimeScripts;
}

bool CSkinParser::FileExists(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    const auto found = m_fileExists.find(std::string_view(path));
    if (found != m_fileExists.end())
        return found->second;
    const bool exists = System::PathExists(path) && !System::IsDirectory(path);
    m_fileExists.emplace(path, exists);
    return exists;
}

bool CSkinParser::EvaluateIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value)
{
    const char* attribute = attributes.GetValue(name);
    const char* text = attribute != nullptr ? attribute : "";
    if (ParseWholeInt(text, value))
        return true;
    const std::string line = "Line " + std::to_string(GetCurrentLineNumber()) + ":'" + text;
    if (double formulaValue = 0.0; EvaluateFormula(text, formulaValue)) {
        const double number = std::trunc(formulaValue);
        // Values beyond the int range (an integer text too long for it included) are reported as
        // such, never converted; NaN is no number at all.
        if (std::isfinite(number) && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(number);
            return true;
        }
        if (!std::isnan(number)) {
            Log(0, line + "' is out of range.");
            return false;
        }
    }
    Log(0, line + "' is an invalid formula.");
    return false;
}

bool CSkinParser::EvaluateDoubleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, double& value)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || *text == '\0')
        return true;
    double number = 0.0;
    if (Core::ParseDouble(text, number) == Core::TextLength(text)) {
        value = number;
        return true;
    }
    if (EvaluateFormula(text, number)) {
        value = number;
        return true;
    }
    Log(0, "Line " + std::to_string(GetCurrentLineNumber()) + ":'" + text + "' is an invalid formula.");
    return false;
}

// ---- Paths

char* CSkinParser::GetSuffixedPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                            const char* attributeSuffix, const char* fileSuffix) const
{
    const std::string attribute = std::string(name) + (attributeSuffix != nullptr ? attributeSuffix : "");
    if (char* path = Containers::GetAttributePath(attributes, attribute.c_str(), GetSkinFolder()))
        return path;
    if (fileSuffix == nullptr)
        return nullptr;
    std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, name, GetSkinFolder()));
    if (path == nullptr)
        return nullptr;
    Core::CCharString suffixed(path.get());
    System::InsertBeforeExtension(suffixed, fileSuffix);
    return suffixed.Duplicate();
}

char* CSkinParser::GetPathAttribute(const Containers::IConstNamedAttributes& attributes,
                                    const std::vector<const char*>& parts) const
{
    return Containers::GetAttributePath(attributes, Concatenate(parts, 0, parts.size()).c_str(), GetSkinFolder());
}

char* CSkinParser::FindPathAttribute(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts)
{
    for (std::size_t a = parts.size(); a >= 1; --a) {
        std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, Concatenate(parts, 0, a).c_str(), GetSkinFolder()));
        if (path == nullptr || path[0] == '\0')
            continue;
        Core::CCharString candidate(path.get());
        System::InsertBeforeExtension(candidate, Concatenate(parts, a, parts.size()).c_str());
        if (FileExists(candidate.GetString()))
            return candidate.Duplicate();
    }
    return nullptr;
}

char* CSkinParser::FindStatePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                          const std::vector<const char*>& parts)
{
    if (attributes.GetValue(Concatenate(parts, 0, parts.size()).c_str()) != nullptr)
        return GetPathAttribute(attributes, parts);
    for (std::size_t i = parts.size(); i >= 1; --i) {
        const std::vector<const char*> first(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i));
        if (char* path = FindPathAttribute(attributes, first))
            return path;
    }
    return nullptr;
}

char* CSkinParser::FindCombinedPathAttribute(const Containers::IConstNamedAttributes& attributes,
                                             const std::vector<const char*>& nameParts,
                                             const std::vector<const char*>& suffixParts)
{
    std::vector<const char*> all(nameParts);
    all.insert(all.end(), suffixParts.begin(), suffixParts.end());
    if (attributes.GetValue(Concatenate(all, 0, all.size()).c_str()) != nullptr)
        return GetPathAttribute(attributes, all);
    for (std::size_t b = nameParts.size(); b >= 1; --b) {
        for (std::size_t k = 0; k < suffixParts.size(); ++k) {
            std::vector<const char*> parts(nameParts.begin(), nameParts.begin() + static_cast<std::ptrdiff_t>(b));
            parts.insert(parts.end(), suffixParts.begin() + static_cast<std::ptrdiff_t>(k), suffixParts.end());
            if (char* path = FindPathAttribute(attributes, parts))
                return path;
        }
    }
    return nullptr;
}

// ---- Recorded content, expansion, contexts

void CSkinParser::BeginRecordedContent(const Containers::IConstNamedAttributes* attributes)
{
    if (m_recorder)
        return;
    m_recorder = std::make_unique<CTemplateParser>("", "", nullptr);
    Containers::CNamedAttributes definition;
    definition.SetValue("id", "RecordedContent");
    (void)m_recorder->BeginDefinition(definition);
    m_recordedAttributes = attributes;
    m_recordingDepth = 0;
}

IParsedTemplate* CSkinParser::EndRecordedContent(const Containers::IConstNamedAttributes*& attributes)
{
    attributes = nullptr;
    if (!m_recorder)
        return nullptr;
    (void)m_recorder->EndDefinition();
    IParsedTemplate* recorded = m_recorder->Detach("RecordedContent");
    m_recorder.reset();
    m_recordingDepth = 0;
    attributes = m_recordedAttributes;
    m_recordedAttributes = nullptr;
    return recorded;
}

void CSkinParser::ExpandText(const char* text, char*& out) const
{
    Core::CCharString expanded(text);
    auto from = m_instanceStack.begin();
    for (auto it = m_instanceStack.begin(); it != m_instanceStack.end(); ++it) {
        if (*it == nullptr)
            from = std::next(it);
    }
    for (auto it = from; it != m_instanceStack.end(); ++it) {
        char* step = nullptr;
        (*it)->ExpandText(expanded.GetString(), step);
        (void)expanded.SetString(step);
        delete[] step;
    }
    const Containers::ESubstitution result = Containers::SubstituteNames(m_context.m_defines, expanded, '$');
    if (result == Containers::ESubstitution::kTooLong)
        Log(0, "A text passes " + std::to_string(Containers::kMaxSubstitutedLength) +
                   " bytes once its defines are substituted: they are left out");
    else if (result == Containers::ESubstitution::kReplaced && !SpendProducedText(expanded.GetLength()))
        (void)expanded.SetString(text);
    out = expanded.Duplicate();
}

CSkinParserContext* CSkinParser::SaveContext(int flags) const
{
    auto context = std::make_unique<CSkinParserContext>();
    if ((flags & CSkinParserContext::kFiles) != 0) {
        context->m_skinFolder = m_context.m_skinFolder;
        context->m_currentFile = m_context.m_currentFile;
    }
    if ((flags & CSkinParserContext::kDefines) != 0) {
        context->m_defines = m_context.m_defines;
        context->m_outsideDefines = m_context.m_outsideDefines;
    }
    if ((flags & CSkinParserContext::kTemplates) != 0)
        context->m_templates.CopyFrom(m_context.m_templates);
    if ((flags & CSkinParserContext::kDefinitions) != 0) {
        context->m_definitions.CopyFrom(m_context.m_definitions);
        context->m_outsideDefinitions = m_context.m_outsideDefinitions;
    }
    return context.release();
}

void CSkinParser::RestoreContext(const CSkinParserContext& context)
{
    m_context.m_currentFile = context.m_currentFile;
    m_context.m_skinFolder = context.m_skinFolder;
    m_context.m_defines = context.m_defines;
    m_context.m_outsideDefines = context.m_outsideDefines;
    m_context.m_definitions.CopyFrom(context.m_definitions);
    m_context.m_outsideDefinitions = context.m_outsideDefinitions;
    m_context.m_templates.CopyFrom(context.m_templates);
}

} // namespace Vesk::AppEngine
