/*
 * Scans folders into a menu and keeps a flat list of entries, one row per file, that links each
 * menu item to its path. Configure sets the folders, types and root paths, and Refresh then fills
 * the menu and the entries from them. A choice in the menu, a new path string and a new selection
 * value all end in SelectRow, which writes the connected objects and then moves the check marks.
 * Since those writes can call back into the builder, m_selecting and the temporary removal of the
 * selection listener stop the loop. Row numbers hold only until the next Refresh.
 */
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/menus/CMenu.h"

#include <cstring>
#include <string_view>

namespace Vesk::AppEngine {

using ActionAttributes::NormalizedPath;
using ActionAttributes::ReadText;
using ActionAttributes::SplitList;

// What a file item runs: selects its row.
class CDirectoryMenuBuilder::CSelectRowCommand : public Core::ICommand {
public:
    // Keeps the row number, not the entry, so the command fits only the entries of the scan that
    // made it. The builder must be alive when it runs.
    CSelectRowCommand(CDirectoryMenuBuilder& builder, int row) : m_builder(builder), m_row(row) {}
    void Execute() override { m_builder.SelectRow(m_row); }

private:
    CDirectoryMenuBuilder& m_builder;
    int m_row;
};

namespace {

std::string ReplaceStarDot(std::string item)
{
    // "*.png" becomes ".png", the form AcceptsExtension looks up, and "*.*" becomes ".*", which
    // ReadFileTypes takes as every file.
    for (std::string::size_type at = item.find("*."); at != std::string::npos; at = item.find("*.", at))
        item.replace(at, 2, ".");
    return item;
}

// The file types of the attribute, empty items left out; empty (every file) when an item is ".*".
std::vector<std::string> ReadFileTypes(const Containers::IConstNamedAttributes& attributes)
{
    std::vector<std::string> types;
    for (const std::string& raw : SplitList(ReadText(attributes, "file_types"), ';')) {
        std::string type = ReplaceStarDot(raw);
        // One such item cancels the whole filter, including types already read: "*.png;*.*" gives
        // an empty list, and AcceptsExtension lets every file through when there are no types.
        if (type == ".*")
            return {};
        if (!type.empty())
            types.push_back(std::move(type));
    }
    return types;
}

// Every item normalised (and, when skipEmpty, the empty ones left out).
std::vector<std::string> ReadPathList(const Containers::IConstNamedAttributes& attributes, const char* name, bool skipEmpty)
{
    std::vector<std::string> paths;
    for (const std::string& raw : SplitList(ReadText(attributes, name), ';')) {
        std::string path = NormalizedPath(raw);
        if (!skipEmpty || !path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

// The items joined with ";", so that different lists never give the same text.
std::string JoinItems(const std::vector<std::string>& items)
{
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += ';';
        joined += items[i];
    }
    return joined;
}

// The length of "directories=[]-filetypes=[]-root_path=[]".
constexpr std::size_t kKeyFrameLength = 40;

std::size_t TextLength(const char* text)
{
    return text != nullptr ? std::strlen(text) : 0;
}

// Appends the ';'-list's items normalised, each after a ';' but the first (and, when skipEmpty,
// the items that normalise to nothing left out): what JoinItems(ReadPathList(...)) gives.
void AppendPathItems(std::string& key, const char* text, bool skipEmpty)
{
    // A null attribute is treated as empty text, which still counts as one empty item, because the
    // loop handles an item before it looks for the end.
    const std::string_view list = text != nullptr ? text : "";
    // A flag is needed because the key already holds text and an item may itself be empty. With
    // empty items kept, ";b" stays ";b"; with them skipped, it becomes "b".
    bool first = true;
    for (std::string_view::size_type start = 0;;) {
        const std::string_view::size_type end = list.find(';', start);
        const std::string_view item = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::string path = System::NormalizedPathText(std::string(item));
        if (!skipEmpty || !path.empty()) {
            if (!first)
                key += ';';
            key += path;
            first = false;
        }
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

// Appends the attribute's file types joined as JoinItems(ReadFileTypes(...)) gives them.
void AppendFileTypes(std::string& key, const Containers::IConstNamedAttributes& attributes)
{
    const char* types = attributes.GetValue("file_types");
    // Nothing is written for a missing or empty attribute, so it gives the same key as "*.*": both
    // mean no filter.
    if (types == nullptr || *types == '\0')
        return;
    key += JoinItems(ReadFileTypes(attributes));
}

std::string JoinPath(const std::string& folder, const char* name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

CDirectoryMenuBuilder::CDirectoryMenuBuilder(GUI::IMenu& menu) : m_menu(menu) {}

CDirectoryMenuBuilder::~CDirectoryMenuBuilder()
{
    Disconnect();
}

void CDirectoryMenuBuilder::Configure(const Containers::IConstNamedAttributes& attributes)
{
    // Items are added to what is already there, so a second call extends the folders and types
    // instead of replacing them.
    for (std::string& folder : ReadPathList(attributes, "directories", false))
        m_rootDirectories.push_back(std::move(folder));
    for (std::string& type : ReadFileTypes(attributes))
        m_fileTypes.insert(std::move(type));
    m_rootPaths.AddFromText(JoinItems(ReadPathList(attributes, "root_path", true)).c_str(), ';');
}

std::string CDirectoryMenuBuilder::MakeCacheKey(const Containers::IConstNamedAttributes& attributes)
{
    // Every slot action of a skin asks for its key: it is written into one string, item by item.
    const char* directories = attributes.GetValue("directories");
    const char* rootPaths = attributes.GetValue("root_path");
    std::string key;
    // Reserves the frame plus the raw attribute lengths, so that the appends below seldom need to
    // reallocate; the string can still grow if the estimate is too low.
    key.reserve(kKeyFrameLength + TextLength(directories) + TextLength(attributes.GetValue("file_types")) +
                TextLength(rootPaths));
    key += "directories=[";
    AppendPathItems(key, directories, false);
    key += "]-filetypes=[";
    AppendFileTypes(key, attributes);
    key += "]-root_path=[";
    AppendPathItems(key, rootPaths, true);
    key += ']';
    return key;
}

void CDirectoryMenuBuilder::SetPathString(StringObject* pathString)
{
    if (m_pathString)
        m_pathString->GetValueChangedEventProvider().RemoveListenerRef(m_pathHandler);
    m_pathString = pathString;
    // Called by hand because connecting an object raises no change event: the check mark moves to
    // the path the new string already holds. The listener is added afterwards, so writes made by
    // this call are not reported back.
    OnPathStringChanged();
    if (m_pathString)
        m_pathString->GetValueChangedEventProvider().AddListenerRef(m_pathHandler);
}

void CDirectoryMenuBuilder::SetSelectionParam(DataModel::Objects::CCaptureParam* selection)
{
    if (m_selectionParam)
        m_selectionParam->GetValueChangedEventProvider().RemoveListenerRef(m_selectionHandler);
    // Unlike SetPathString, this does not apply the current value of the new object; only later
    // changes select a row. SelectRow relies on that when it takes the object off and puts it
    // back.
    m_selectionParam = selection;
    if (m_selectionParam)
        m_selectionParam->GetValueChangedEventProvider().AddListenerRef(m_selectionHandler);
}

void CDirectoryMenuBuilder::Disconnect()
{
    // Goes through the setters because they remove the listeners. The handlers are members of this
    // builder, so a listener left registered would point to a destroyed object once the destructor
    // has finished.
    SetPathString(nullptr);
    m_nameString = nullptr;
    SetSelectionParam(nullptr);
    m_rootIndexParam = nullptr;
}

void CDirectoryMenuBuilder::Refresh()
{
    // The path is saved before the entries are cleared, since row numbers can change with the
    // folder content. A connected path string takes precedence over the old row.
    std::string selectedPath;
    if (IsValidRow(m_selectedRow))
        selectedPath = m_entries[static_cast<size_t>(m_selectedRow)].path;
    else
        m_selectedRow = -1;
    if (m_pathString)
        selectedPath = NormalizedPath(m_pathString->GetValue() ? m_pathString->GetValue() : "");

    m_menu.RemoveAllItems(false);
    // Drops the fixed items' links to the emptied menu, so that a later SetItemChecked on them
    // does not reach an index that now belongs to another item.
    m_fixedItems.CopyInto(nullptr);
    m_entries.clear();
    if (m_fixedItemsFirst)
        m_fixedItems.CopyInto(&m_menu);
    std::vector<SChainLink> chain;
    for (const std::string& folder : m_rootDirectories) {
        if (MayList(folder))
            ScanDirectory(folder, m_menu, chain, 0);
    }
    // Rows count from 0 across all root folders together, so 12 files give a maximum of 11.
    if (m_selectionParam)
        m_selectionParam->GetInfoRecord().SetMax(static_cast<double>(GetEntryCount() - 1));

    const int rootIndex = m_rootIndexParam ? static_cast<int>(m_rootIndexParam->GetValue()) : -1;
    const int row = FindRow(selectedPath, rootIndex);
    const int old = m_selectedRow;
    // The old row refers to entries that are gone. Resetting it keeps UpdateCheckMarks from
    // unchecking an unrelated new item, and from returning early when the row number is unchanged
    // but its new item has no mark yet. In that unchanged case the connected objects are not
    // written again.
    m_selectedRow = -1;
    if (row == old)
        UpdateCheckMarks(row);
    else
        SelectRow(row);
    if (!m_fixedItemsFirst)
        m_fixedItems.CopyInto(&m_menu);
}

bool CDirectoryMenuBuilder::MayList(const std::string& folder) const
{
    std::string listed;
    return !m_fileAccess || m_fileAccess->Confine(Graphics::ESkinFileUse::kList, folder, listed);
}

// Sub-folders first, each as a sub-menu, then the files. Links to folders are neither scanned nor
// listed: a link to an enclosing folder would otherwise be scanned for ever.
void CDirectoryMenuBuilder::ScanDirectory(const std::string& folder, GUI::IMenu& menu, std::vector<SChainLink>& chain, int depth)
{
    System::CSortedDirectoryWalker walker(folder.c_str(), System::CSortedDirectoryWalker::kSortByStem);
    walker.First();
    for (; !walker.IsEnd(); walker.Next()) {
        const char* name = walker.GetValue();
        if (!walker.IsDirectory() || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // The root folder has depth 0, so a folder 64 levels down still lists its files but gets
        // no sub-menus.
        if (depth >= kMaxFolderDepth)
            continue;
        auto* subMenu = new GUI::CMenu(name);
        // The chain holds the sub-menu items leading to the current folder. Its index must be
        // filled in before the recursive call, because AddFileEntry copies the chain into each
        // entry. The sub-menu is added before its folder is scanned, so it appears even if no file
        // in it is accepted.
        chain.push_back(SChainLink{&menu, -1});
        chain.back().index = menu.AddSubMenu(subMenu, true);
        ScanDirectory(JoinPath(folder, name), *subMenu, chain, depth + 1);
        chain.pop_back();
    }
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        if (walker.IsDirectory())
            continue;
        const std::string fullPath = JoinPath(folder, walker.GetValue());
        // Catches links to folders, which the walker does not report as directories but which
        // would otherwise be listed as files.
        if (System::IsDirectory(fullPath.c_str()))
            continue;
        AddFileEntry(fullPath, walker.GetValue(), menu, chain);
    }
}

bool CDirectoryMenuBuilder::AcceptsExtension(const std::string& fullPath) const
{
    if (m_fileTypes.empty())
        return true;
    // Only the part from the last dot counts and the comparison is exact: "a.tar.gz" is looked up
    // as ".gz", and ".PNG" does not match ".png".
    const std::string::size_type dot = fullPath.rfind('.');
    return m_fileTypes.count(dot == std::string::npos ? std::string() : fullPath.substr(dot)) > 0;
}

void CDirectoryMenuBuilder::AddFileEntry(const std::string& fullPath, const char* fileName, GUI::IMenu& menu,
                                         const std::vector<SChainLink>& chain)
{
    if (!AcceptsExtension(fullPath))
        return;
    const char* dot = std::strrchr(fileName, '.');
    std::string title = dot ? std::string(fileName, dot) : std::string(fileName);
    // A name whose only dot comes first, such as ".config", has no title left and is not listed.
    if (title.empty())
        return;
    const int row = GetEntryCount();
    Core::CCharString path(fullPath.c_str());
    const int rootIndex = m_rootPaths.MakePathRelative(path);
    // Under none of the root paths, the entry keeps the full path. FindRow compares with this
    // stored text, so a path string has to use the same form to be found.
    if (rootIndex < 0)
        path.SetString(fullPath.c_str());

    auto* action = new DataModel::Objects::CAction(new CSelectRowCommand(*this, row), true);
    action->GetInfoRecord().SetName(title.c_str());
    const int itemIndex = menu.AddItem(action, true, nullptr);
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() * 2);
    m_entries.push_back(SEntry{path.GetString(), std::move(title), itemIndex, &menu, rootIndex, chain});
}

int CDirectoryMenuBuilder::FindRow(const std::string& path, int rootIndex) const
{
    for (int row = 0; row < GetEntryCount(); ++row) {
        const SEntry& entry = m_entries[static_cast<size_t>(row)];
        // The first match wins when several roots hold the same relative path.
        if (entry.path == path && (rootIndex == -1 || entry.rootIndex == rootIndex))
            return row;
    }
    // If nothing lies under the wanted root, the search is repeated once for any root. That call
    // passes -1, so it cannot recurse again.
    if (rootIndex != -1)
        return FindRow(path, -1);
    return -1;
}

void CDirectoryMenuBuilder::SelectRow(int row)
{
    if (IsValidRow(row)) {
        // A copy, because writing the objects below may run listeners that refill m_entries, which
        // would leave a reference dangling.
        const SEntry entry = m_entries[static_cast<size_t>(row)];
        m_selecting = true;
        if (m_rootIndexParam) {
            m_rootIndexParam->BeginCapture();
            // Written before the path, so a listener on the path string already finds the root
            // index that belongs to it.
            m_rootIndexParam->SetValue(entry.rootIndex);
            m_rootIndexParam->EndCapture();
        }
        if (m_pathString) {
            m_pathString->BeginCapture();
            m_pathString->SetValue(entry.path.c_str());
            m_pathString->EndCapture();
        }
        if (m_nameString) {
            m_nameString->BeginCapture();
            m_nameString->SetValue(entry.name.c_str());
            m_nameString->EndCapture();
        }
        if (DataModel::Objects::CCaptureParam* selection = m_selectionParam) {
            // OnSelectionParamChanged does not look at m_selecting, so its listener is taken off
            // during the write; otherwise it would select again and report a chosen item.
            SetSelectionParam(nullptr);
            selection->BeginCapture();
            selection->SetValue(row);
            selection->EndCapture();
            SetSelectionParam(selection);
        }
        m_selecting = false;
    }
    UpdateCheckMarks(row);
}

void CDirectoryMenuBuilder::SetEntryChecked(const SEntry& entry, bool checked)
{
    entry.menu->SetItemChecked(entry.itemIndex, checked);
    // Also marks every sub-menu item on the way to the file, so the path to it can be followed
    // from the top menu.
    for (const SChainLink& link : entry.chain)
        link.menu->SetItemChecked(link.index, checked);
}

void CDirectoryMenuBuilder::UpdateCheckMarks(int row)
{
    if (!m_checkMarks || row == m_selectedRow)
        return;
    // The old entry is unchecked first because both may share sub-menus. Going from "a/1" to "a/2"
    // clears "a" and then sets it again; in the reverse order "a" would end up unchecked.
    if (IsValidRow(m_selectedRow))
        SetEntryChecked(m_entries[static_cast<size_t>(m_selectedRow)], false);
    if (IsValidRow(row))
        SetEntryChecked(m_entries[static_cast<size_t>(row)], true);
    m_selectedRow = row;
}

void CDirectoryMenuBuilder::OnSelectionParamChanged()
{
    const int row = static_cast<int>(m_selectionParam->GetValue());
    // A value outside the entries is ignored and leaves the check marks alone, unlike an unknown
    // path, which clears them.
    if (!IsValidRow(row))
        return;
    SelectRow(row);
    // Tells the menu's listeners that an item was chosen, as the row came from the parameter and
    // not from a click. The cast is needed because the event is not handed out as an INotify.
    if (auto* chosen = dynamic_cast<Core::INotify*>(&m_menu.GetItemChosenEvent()))
        chosen->Notify();
}

void CDirectoryMenuBuilder::OnPathStringChanged()
{
    if (!m_pathString || m_selecting)
        return;
    const std::string path = NormalizedPath(m_pathString->GetValue() ? m_pathString->GetValue() : "");
    // Keeps the current row if its path already matches; a new search could jump to the same
    // relative path under another root.
    if (IsValidRow(m_selectedRow) && m_entries[static_cast<size_t>(m_selectedRow)].path == path)
        return;
    SelectRow(FindRow(path, m_rootIndexParam ? static_cast<int>(m_rootIndexParam->GetValue()) : -1));
}

} // namespace Vesk::AppEngine
