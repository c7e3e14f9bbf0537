// The documents of an analysis: the file list or the walk of the root folders, the wildcard
// filter, and the reading of one row of values from each XML document.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tinyxml2.h>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CPCAnalyzeAction.h"
#include "framework/appengine/actions/PCAActionSupport.h"
#include "framework/appengine/actions/PCACollectionItems.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/RegularFiles.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

// The attribute that a value path ("Element/Sub/attribute") names below the root element; null
// when an element on the way is missing.
const char* FindValueText(const tinyxml2::XMLDocument& document, const std::vector<std::string>& components)
{
    const tinyxml2::XMLElement* element = document.RootElement();
    // The loop stops one short of the end, because the last component names the attribute: "A/B/c"
    // descends to A, then to B, and reads c there. A single component reads an attribute of the
    // root element itself. Among siblings of the same name the first one is taken. The list must
    // not be empty, since back() is called on it.
    for (std::size_t i = 0; element != nullptr && i + 1 < components.size(); ++i)
        element = element->FirstChildElement(components[i].c_str());
    return element != nullptr ? element->Attribute(components.back().c_str()) : nullptr;
}

// The text as a C-locale number; 0 when it does not start with one.
double ReadNumber(const char* text)
{
    double value = 0.0;
    return DataModel::Objects::NumberText::ParseDouble(text, value) ? value : 0.0;
}

std::string NameWithoutExtension(const std::string& path)
{
    // Just the last extension is removed, along with the folders: "kit/snare.v2.xml" becomes
    // "snare.v2".
    return std::filesystem::path(path).stem().string();
}

} // namespace

void CPCAnalyzeAction::CollectDocuments()
{
    // A connected file list takes precedence, even an empty one; the root folders are then not
    // walked. Its paths come without a root, which the null argument tells AnalyzeFile.
    if (m_files != nullptr) {
        const int count = m_files->GetCount();
        for (int item = 0; item < count; ++item) {
            const auto* path = ItemObject<DataModel::IConstCaptureString>(*m_files, item, "path");
            if (path != nullptr)
                AnalyzeFile(nullptr, ActionAttributes::NormalizedPath(ActionAttributes::ReadString(path, "")));
        }
        return;
    }
    for (int index = 0; index < m_roots.GetCount(); ++index) {
        const std::string root = m_roots.GetRootPath(index);
        std::string listed;
        // Each root is checked by itself, so a refused one is logged and the walk goes on with the
        // next.
        if (m_fileAccess.Confine(Graphics::ESkinFileUse::kList, root, listed))
            AnalyzeFolder(root, "", 0);
        else
            LogError(("PCAnalyze: " + root + ": folder refused (outside the folders this skin may read).").c_str());
    }
}

void CPCAnalyzeAction::AnalyzeFolder(const std::string& root, const std::string& relative, int depth)
{
    // The root has depth 0, so a folder 64 levels below it is still read and one at level 65 is
    // not.
    if (depth > kMaxFolderDepth)
        return;
    std::error_code error;
    std::filesystem::directory_iterator entries(relative.empty() ? root : root + "/" + relative, error);
    // A folder that cannot be opened is passed over without a message, and the rest of the walk
    // continues.
    if (error)
        return;
    // Entries come in the file system's order; links are files, never entered.
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The path stays relative to the root, as in "a/b.xml" for file b.xml in folder a. The
        // wildcards are matched against this form, and FullPathOf puts the root back in front.
        const std::string path = relative.empty() ? name : relative + "/" + name;
        std::error_code statusError;
        // is_directory follows links, so the second test is needed: a link to a parent folder
        // would otherwise lead the walk round in circles until the depth limit.
        if (entry.is_directory(statusError) && !entry.is_symlink(statusError)) {
            if (name != "." && name != "..")
                AnalyzeFolder(root, path, depth + 1);
        } else {
            AnalyzeFile(&root, ActionAttributes::NormalizedPath(path));
        }
    }
}

bool CPCAnalyzeAction::MatchesWildcards(const std::string& path) const
{
    if (m_runWildcards.empty())
        return true;
    // The patterns are alternatives, and the first that matches decides.
    for (const std::string& pattern : ActionAttributes::SplitList(m_runWildcards, ';')) {
        if (Core::MatchWildcard(path.c_str(), pattern.c_str(), false))
            return true;
    }
    return false;
}

std::string CPCAnalyzeAction::FullPathOf(const std::string* root, const std::string& path) const
{
    if (root != nullptr)
        return *root + "/" + path;
    // A listed path is resolved in place against the root list. The outcome of the call is
    // ignored, as a path that cannot be opened is turned down later in ReadRow.
    Core::CCharString resolved(path.c_str());
    (void)m_roots.ResolvePath(resolved, true, -1);
    return resolved.GetString();
}

bool CPCAnalyzeAction::ReadRow(const std::string& fullPath, std::vector<double>& row) const
{
    std::string allowed;
    if (!m_fileAccess.Confine(Graphics::ESkinFileUse::kLoad, fullPath, allowed))
        return false;
    // Only a regular file: a FIFO would block the main thread for good.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(System::OpenRegularFile(fullPath.c_str()), &std::fclose);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The null test must come first, because LoadFile needs an open file. The unique_ptr closes
    // the file on every way out.
    if (file == nullptr || document.LoadFile(file.get()) != tinyxml2::XML_SUCCESS)
        return false;
    const std::vector<std::string> entries = ActionAttributes::SplitList(m_paramPaths, ';');
    row.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A skipped entry leaves the row shorter than the entry list, so the size test at the end
        // rejects the document.
        if (entries[i].empty())
            continue;
        // Entry i belongs to parameter i. The index counts skipped entries too, so the pairs do
        // not shift.
        const DataModel::IConstCaptureParam* param = i < m_params.size() ? m_params[i] : nullptr;
        const char* text = FindValueText(document, ActionAttributes::SplitList(entries[i], '/'));
        // A missing attribute and an unreadable one differ: the first takes the parameter's
        // default, or 0 without a parameter, while text that is no number gives 0. With a
        // parameter the value is then turned into its position; without one it is stored as read.
        double value = text != nullptr ? ReadNumber(text) : (param != nullptr ? param->GetInfo().GetDefault() : 0.0);
        if (param != nullptr)
            value = PositionOf(*param, value);
        row.push_back(value);
    }
    // Both counts must agree: 4 paths with 3 parameters give a row of 4 values, which is refused
    // because the analysis expects 3.
    return row.size() == entries.size() && row.size() == static_cast<std::size_t>(m_working.GetData().GetVariableCount());
}

void CPCAnalyzeAction::AnalyzeFile(const std::string* root, const std::string& path)
{
    // Both tests need no file access, so a document that is filtered out is never opened.
    if (!MatchesWildcards(path) || m_paramPaths.empty())
        return;
    const std::string fullPath = FullPathOf(root, path);
    std::vector<double> row;
    if (!ReadRow(fullPath, row))
        return;
    // AppendRow gets a bare pointer without a length, so it relies on the size test in ReadRow.
    // The row and the list entries must be added together, since publishing pairs them by index.
    m_working.GetData().AppendRow(row.data());
    m_analysed.names.push_back(NameWithoutExtension(path));
    m_analysed.paths.push_back(path);
    // The full paths are used for that string alone, so without it this list stays empty while the
    // other two grow.
    if (m_currentFilePath != nullptr)
        m_analysed.fullPaths.push_back(fullPath);
}

} // namespace Vesk::AppEngine::ModelActions
