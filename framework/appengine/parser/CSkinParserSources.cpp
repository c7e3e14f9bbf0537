// The text sources of a trusted skin's parse: which file outside the skin's own folder the text of
// an element came from, through the VARIABLE values substituted into it, the DEFINE that completed
// it and the template invocations that replay it. A skin's own files keep nothing here, so that a
// parse of them costs one empty look per element.
#include "framework/appengine/parser/CSkinParser.h"

#include <cstring>
#include <memory>

namespace Vesk::AppEngine {

void CSkinParser::BeginTextSources()
{
    m_sourceAccess = GetScriptFileAccess();
    m_trackSources = m_sourceAccess->IsTrusted();
    ForgetOutsideFiles();
    m_elementSources.clear();
}

void CSkinParser::EndTextSources()
{
    m_context.m_outsideDefines.clear();
    m_context.m_outsideDefinitions.clear();
    m_invocationSources.clear();
    ForgetOutsideFiles();
    m_elementSources.clear();
    m_sourceAccess.reset();
    m_trackSources = false;
}

bool CSkinParser::IsOutsideFile(const std::string& file)
{
    if (file.empty() || !m_sourceAccess)
        return false;
    for (const auto* recent : m_recentOutsideFiles) {
        if (recent != nullptr && recent->first == file)
            return recent->second;
    }
    auto found = m_outsideFiles.find(std::string_view(file));
    if (found == m_outsideFiles.end())
        found = m_outsideFiles.emplace(file, !m_sourceAccess->IsOwnFile(file)).first;
    m_recentOutsideFiles[m_nextRecentOutsideFile] = &*found;
    m_nextRecentOutsideFile = (m_nextRecentOutsideFile + 1) % m_recentOutsideFiles.size();
    return found->second;
}

void CSkinParser::ForgetOutsideFiles()
{
    m_outsideFiles.clear();
    m_recentOutsideFiles.fill(nullptr);
}

void CSkinParser::CollectDefineSources(const Containers::IConstNamedAttributes& attributes)
{
    if (!m_trackSources || m_context.m_outsideDefines.empty())
        return;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (values->First(); !values->IsEnd(); values->Next()) {
        const char* value = values->GetValue();
        for (const char* start = value != nullptr ? std::strchr(value, '$') : nullptr; start != nullptr;) {
            const char* end = std::strchr(start + 1, '$');
            if (end == nullptr)
                break;
            const auto found = m_context.m_outsideDefines.find(std::string(start + 1, end));
            if (found != m_context.m_outsideDefines.end())
                m_elementSources.push_back(found->second);
            start = std::strchr(end + 1, '$');
        }
    }
}

void CSkinParser::CollectDefinitionSource(const std::string& name)
{
    if (!m_trackSources || m_context.m_outsideDefinitions.empty())
        return;
    const auto found = m_context.m_outsideDefinitions.find(name);
    if (found != m_context.m_outsideDefinitions.end())
        m_elementSources.push_back(found->second);
}

const std::string* CSkinParser::FindElementSourceOutside()
{
    if (IsOutsideFile(m_context.m_currentFile))
        return &m_context.m_currentFile;
    for (const std::string* file : m_replayedFiles) {
        if (file != nullptr && IsOutsideFile(*file))
            return file;
    }
    return m_elementSources.empty() ? nullptr : &m_elementSources.front();
}

void CSkinParser::NoteSource(std::unordered_map<std::string, std::string>& sources, const char* name)
{
    if (!m_trackSources || name == nullptr)
        return;
    if (const std::string* outside = FindElementSourceOutside())
        sources.insert_or_assign(name, *outside);
    else if (!sources.empty())
        sources.erase(name);
}

} // namespace Vesk::AppEngine
