/*
 * Reads a folder's entries and shows them as fixed-height rows that answer to mouse, wheel and
 * keys. ShowFolder rebuilds the entry vector and resets the selection, scroll position and
 * remembered press, so an entry index holds only until the next ShowFolder. Presses and arrow keys
 * go through Select, Return and a second press through Open, and both report by callback. Open
 * does not change the folder itself: it hands the path to onEnterFolder, whose receiver has to
 * call ShowFolder.
 */
#include "framework/gui/dialogs/CFileBrowserList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Dialogs {

namespace {

constexpr Core::CColor kFace{255, 255, 255};
constexpr Core::CColor kBorder{150, 150, 150};
constexpr Core::CColor kSelection{48, 100, 210};
constexpr Core::CColor kText{20, 20, 20};
constexpr Core::CColor kFolderText{30, 60, 140};
// A second press on the same entry within this opens it.
constexpr auto kDoubleClick = std::chrono::milliseconds(500);

// Compares what follows the last dot, case-sensitively: "a.tar.gz" is tested as "gz". A name
// without a dot passes only when the list is empty.
bool HasExtension(const std::string& name, const std::vector<std::string>& extensions)
{
    if (extensions.empty())
        return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot + 1);
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

} // namespace

CFileBrowserList::CFileBrowserList()
{
    // 20 * 12 + 2 = 242 high: twelve rows and one unit of border above and below, which is why
    // OnDraw starts its rows at 1.
    SetSize({360, static_cast<int>(kRowHeight * kShownRows + 2)});
    SetFocusable(true);
}

CFileBrowserList::~CFileBrowserList()
{
    Destroy();
}

bool CFileBrowserList::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    GetView()->SetCanBecomeKeyView(true);
    InvalidateAll();
    return true;
}

void CFileBrowserList::ShowFolder(const std::string& folder, const std::vector<std::string>& extensions)
{
    m_folder = folder.empty() ? "/" : folder;
    m_entries.clear();
    std::vector<SEntry> folders;
    std::vector<SEntry> files;
    // A folder that cannot be opened is listed as empty, apart from the ".." added below.
    if (DIR* dir = ::opendir(m_folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The dot test also drops the "." and ".." that readdir reports. The limit is applied
            // before sorting, so the entries kept are the first ones readdir returns, not the
            // first by name.
            if (name.empty() || name[0] == '.' || folders.size() + files.size() >= kMaxEntries)
                continue;
            struct stat status {};
            // The root contributes an empty prefix, giving "/usr" rather than "//usr".
            const std::string path = (m_folder == "/" ? "" : m_folder) + "/" + name;
            // stat follows symbolic links, so a link to a folder is listed as a folder and a
            // dangling link is left out.
            if (::stat(path.c_str(), &status) != 0)
                continue;
            if (S_ISDIR(status.st_mode))
                folders.push_back({name, true});
            else if (HasExtension(name, extensions))
                files.push_back({name, false});
        }
        ::closedir(dir);
    }
    // Plain byte order: "Zoo" comes before "apple".
    auto byName = [](const SEntry& a, const SEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (m_folder != "/")
        m_entries.push_back({"..", true});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    // These indices referred to the old entries. Without the reset of m_lastPressed, a quick press
    // on the same row of the new folder would count as a second press.
    m_selected = -1;
    m_firstRow = 0;
    m_lastPressed = -1;
    InvalidateAll();
}

// The index must be valid; Open checks it first. For "..", the last component is cut off: "/a/b"
// gives "/a", and "/a", whose only slash is at 0, gives "/". This relies on m_folder having no
// trailing slash.
std::string CFileBrowserList::PathOf(int index) const
{
    const SEntry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.name == "..") {
        const size_t slash = m_folder.find_last_of('/');
        return slash == 0 || slash == std::string::npos ? "/" : m_folder.substr(0, slash);
    }
    return (m_folder == "/" ? "" : m_folder) + "/" + entry.name;
}

void CFileBrowserList::Select(int index)
{
    if (index < -1 || index >= static_cast<int>(m_entries.size()))
        return;
    m_selected = index;
    if (index >= 0) {
        // Scrolls just far enough: with rows 0 to 11 shown, selecting 15 makes 15 - 12 + 1 = 4 the
        // first row, so 15 becomes the last one shown.
        if (index < m_firstRow)
            ScrollTo(index);
        else if (index >= m_firstRow + kShownRows)
            ScrollTo(index - kShownRows + 1);
        const SEntry& entry = m_entries[static_cast<size_t>(index)];
        if (!entry.folder && onSelectFile)
            onSelectFile(entry.name);
    }
    InvalidateAll();
}

void CFileBrowserList::Open(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    // The path is built as a separate string because onEnterFolder may lead to ShowFolder, which
    // replaces m_entries during the call.
    const std::string path = PathOf(index);
    if (m_entries[static_cast<size_t>(index)].folder) {
        if (onEnterFolder)
            onEnterFolder(path);
    } else if (onChooseFile) {
        onChooseFile(path);
    }
}

void CFileBrowserList::ScrollTo(int firstRow)
{
    // With 30 entries the first row can be at most 18; with 12 or fewer it stays 0.
    const int last = std::max(0, static_cast<int>(m_entries.size()) - kShownRows);
    m_firstRow = std::clamp(firstRow, 0, last);
    InvalidateAll();
}

void CFileBrowserList::OnPress(const Core::C2DPoint& point)
{
    SetFocus(true);
    // With first row 4, a press at y 45 gives 4 + 2 = 6. Presses below the last entry only take
    // the focus.
    const int index = m_firstRow + static_cast<int>(point.y / kRowHeight);
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool second = index == m_lastPressed && now - m_lastPress < kDoubleClick;
    // Forgetting the entry after a second press makes a quick third press count as a first one
    // again.
    m_lastPressed = second ? -1 : index;
    m_lastPress = now;
    // Select has to come before Open, since opening a folder may replace the entries this index
    // refers to.
    Select(index);
    if (second)
        Open(index);
}

bool CFileBrowserList::OnWheel(int delta)
{
    // A positive delta moves towards the top, three rows a step; ScrollTo keeps the result in
    // range.
    ScrollTo(m_firstRow - 3 * delta);
    return true;
}

namespace {

uint32_t FirstCharacter(const IKeyEvent& event)
{
    uint32_t first = 0;
    const char* text = event.GetText();
    return text != nullptr && Native::CountCharacters(text, &first) >= 1 ? first : 0;
}

} // namespace

// Return is claimed only while something is selected, so that otherwise it is left unclaimed.
bool CFileBrowserList::ClaimsKey(const IKeyEvent& event)
{
    if (event.GetVirtualKey() == Keys::kEnter)
        return m_selected >= 0;
    const uint32_t character = FirstCharacter(event);
    return character == Native::FunctionKey::kUpArrow || character == Native::FunctionKey::kDownArrow;
}

void CFileBrowserList::OnKey(const IKeyEvent& event, bool down)
{
    if (!down)
        return;
    if (event.GetVirtualKey() == Keys::kEnter) {
        Open(m_selected);
        return;
    }
    // Whatever is not the up arrow steps down, so this counts on receiving only keys that
    // ClaimsKey accepts.
    const int step = FirstCharacter(event) == Native::FunctionKey::kUpArrow ? -1 : 1;
    const int count = static_cast<int>(m_entries.size());
    // With nothing selected, either arrow picks the first entry. The count test is needed because
    // std::clamp requires its upper bound not to be below the lower one.
    if (count > 0)
        Select(std::clamp(m_selected < 0 ? 0 : m_selected + step, 0, count - 1));
}

void CFileBrowserList::OnDraw(const Native::ViewDrawContext& context)
{
    Widgets::CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr)
        return;
    const Core::C2DSize size = GetSize();
    Widgets::DrawBezel(cr, {0.0, 0.0, static_cast<double>(size.width), static_cast<double>(size.height)}, Widgets::kSquareBezel,
                       kFace, HasFocus() ? Widgets::kFocusRing : kBorder);
    Widgets::SelectControlFont(cr, nullptr);
    const int end = std::min(static_cast<int>(m_entries.size()), m_firstRow + kShownRows);
    for (int index = m_firstRow; index < end; ++index) {
        const double top = 1.0 + (index - m_firstRow) * kRowHeight;
        const SEntry& entry = m_entries[static_cast<size_t>(index)];
        const bool selected = index == m_selected;
        if (selected) {
            Widgets::SetColor(cr, kSelection);
            cairo_rectangle(cr, 1.0, top, size.width - 2.0, kRowHeight);
            cairo_fill(cr);
        }
        Widgets::SetColor(cr, selected ? Core::CColor{255, 255, 255} : entry.folder ? kFolderText : kText);
        // The slash is only drawn; the stored name stays bare, as PathOf needs it.
        const std::string text = entry.folder ? entry.name + "/" : entry.name;
        Widgets::DrawTextLine(cr, text.c_str(), {6.0, top, size.width - 12.0, kRowHeight}, 0);
    }
}

} // namespace Vesk::GUI::Dialogs
