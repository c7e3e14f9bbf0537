#pragma once
// Builds a file chooser into a menu: the files of one or more root folders, filtered by extension,
// one sub-menu per sub-folder, with the current file checked; choosing a file sets the connected
// model objects (its path relative to the root path it lies under, its name, that root's index
// and the row), and changes of the path string or the selection move the check marks. The menu is
// emptied and refilled at every Refresh; fixed items kept in a fake menu go before or after the
// files. A builder given a skin's file rule lists only the folders that rule lets the skin list.
// Main thread.
#include "framework/appengine/ui/CFakeMenu.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/graphics/SkinFileAccess.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vesk::AppEngine {

class CDirectoryMenuBuilder : public virtual Core::IDisconnect {
public:
    using StringObject = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
    using ParamObject = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

    // Sub-folders deeper than this below a root folder are not scanned.
    static constexpr int kMaxFolderDepth = 64;

    struct SChainLink {
        GUI::IMenu* menu;
        int index;
    };
    struct SEntry {
        std::string path;
        std::string name;
        int itemIndex;
        GUI::IMenu* menu;
        int rootIndex;
        std::vector<SChainLink> chain;
    };

    // The menu is not owned and not touched by the destructor.
    explicit CDirectoryMenuBuilder(GUI::IMenu& menu);
    ~CDirectoryMenuBuilder() override;
    CDirectoryMenuBuilder(const CDirectoryMenuBuilder&) = delete;
    CDirectoryMenuBuilder& operator=(const CDirectoryMenuBuilder&) = delete;

    // Reads "directories", "file_types" and "root_path" (each a ";"-separated list).
    void Configure(const Containers::IConstNamedAttributes& attributes);
    // One text per configuration: two configurations with the same key build the same menu.
    [[nodiscard]] static std::string MakeCacheKey(const Containers::IConstNamedAttributes& attributes);

    // The file rule of the skin the menu is for, asked at every Refresh (without one, every folder
    // is listed).
    void SetFileAccess(const Graphics::CSkinFileAccess& access) { m_fileAccess = access; }

    // Each replaces the previous object (null: none).
    void SetPathString(StringObject* pathString);
    [[nodiscard]] StringObject* GetPathString() const { return m_pathString; }
    void SetNameString(StringObject* nameString) { m_nameString = nameString; }
    void SetRootIndexParam(ParamObject* rootIndex) { m_rootIndexParam = rootIndex; }
    void SetSelectionParam(DataModel::Objects::CCaptureParam* selection);

    // Empties and refills the menu from the folders, keeping the selected file selected.
    void Refresh();
    // What choosing a file does: sets the connected objects from the row's entry (a row outside the
    // entries sets nothing) and moves the check marks.
    void SelectRow(int row);
    // The row of the entry with that path (under that root, when root index is not -1), else -1.
    [[nodiscard]] int FindRow(const std::string& path, int rootIndex) const;

    // Stops listening to the connected objects and forgets them; the menu's content stays.
    void Disconnect() override;

    [[nodiscard]] int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const SEntry& GetEntry(int row) const { return m_entries[static_cast<size_t>(row)]; }
    [[nodiscard]] int GetSelectedRow() const { return m_selectedRow; }

    // Public settings of the owner.
    bool m_checkMarks = true;
    bool m_fixedItemsFirst = false;
    CFakeMenu m_fixedItems;

private:
    class CSelectRowCommand;

    [[nodiscard]] bool IsValidRow(int row) const { return row >= 0 && row < GetEntryCount(); }
    [[nodiscard]] bool MayList(const std::string& folder) const;
    void ScanDirectory(const std::string& folder, GUI::IMenu& menu, std::vector<SChainLink>& chain, int depth);
    void AddFileEntry(const std::string& folder, const char* fileName, GUI::IMenu& menu, const std::vector<SChainLink>& chain);
    [[nodiscard]] bool AcceptsExtension(const std::string& fullPath) const;
    void UpdateCheckMarks(int row);
    void SetEntryChecked(const SEntry& entry, bool checked);
    void OnSelectionParamChanged();
    void OnPathStringChanged();

    std::vector<std::string> m_rootDirectories;
    std::set<std::string> m_fileTypes;
    System::CRootPathList m_rootPaths;
    std::optional<Graphics::CSkinFileAccess> m_fileAccess;
    GUI::IMenu& m_menu;
    Core::TCommand<CDirectoryMenuBuilder> m_selectionHandler{this, &CDirectoryMenuBuilder::OnSelectionParamChanged};
    Core::TCommand<CDirectoryMenuBuilder> m_pathHandler{this, &CDirectoryMenuBuilder::OnPathStringChanged};
    std::vector<SEntry> m_entries;
    StringObject* m_pathString = nullptr;
    StringObject* m_nameString = nullptr;
    DataModel::Objects::CCaptureParam* m_selectionParam = nullptr;
    ParamObject* m_rootIndexParam = nullptr;
    int m_selectedRow = -1;
    // Set while SelectRow writes the path string, whose change must not select again.
    bool m_selecting = false;
};

} // namespace Vesk::AppEngine
