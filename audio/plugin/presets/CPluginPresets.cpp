/*
 * Keeps the factory and user preset lists and the current preset, and moves between presets by
 * index, bank or file. Presets share one global numbering, factory files first and user files
 * after them, so ScanFactoryPresets has to run before RescanPresets. Loading turns an index into a
 * path, parses the document, updates the current index and then hands the document to the owner.
 * m_lock guards the current name, path, index and bank together with the user list, while change
 * events are sent after it is released. WriteIdentity and ReadIdentity carry the current preset
 * through a state stream.
 */
#include <cstring>
#include <memory>
#include <mutex>

#include "audio/plugin/presets/CPluginPresets.h"

#include "audio/plugin/state/ApplicativeContexts.h"
#include "audio/plugin/state/StateDocumentKeys.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr const char* kPresetExtension = ".preset";
constexpr const char* kUserDefaultFile = "Default.preset";
constexpr const char* kDefaultPresetName = "Default";
constexpr const char* kPresetDocumentRoot = "Preset";
// Sub-folders deeper than this are not scanned (a link cycle or a hostile tree ends here).
constexpr int kMaxScanDepth = 16;

using Lock = std::lock_guard<System::CCriticalSection>;

// The caller owns the copy and frees it with delete[]. The extra byte is the terminator.
char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Only the last dot counts and case matters: "a.b.preset" passes, "a.PRESET" does not.
bool HasPresetExtension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && std::strcmp(dot, kPresetExtension) == 0;
}

std::string JoinPath(const char* folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

// The stream context of a preset document.
void SetPresetContext(Containers::CNamedAttributes& attributes, const char* context)
{
    attributes.SetValue(StateKeys::kApplicativeContext, context != nullptr ? context : kPresetDocumentRoot);
}

// Brings value into start .. start + size - 1; size must be above zero. The remainder takes the
// sign of the dividend, so a negative one is lifted by size: Wrap(4, 5, 3) has offset -1, which
// becomes 2 and gives 7.
int Wrap(int value, int start, int size)
{
    const int offset = (value - start) % size;
    return start + (offset < 0 ? offset + size : offset);
}

} // namespace

CPluginPresets::CPluginPresets(IPluginPresetsOwner& owner, IStaticSettings& settings, CAudioPluginFeatures& features)
    : m_owner(owner), m_settings(settings), m_features(features)
{
}

// Call it once, before other threads use the lists: it takes no lock and appends to
// m_factoryPresets without clearing it, so a second call would list each file twice.
void CPluginPresets::ScanFactoryPresets()
{
    const char* folder = m_settings.GetPaths().GetPresetsFolder();
    (void)ScanPresetsFolder(folder, m_factoryTree, m_factoryPresets, 0, nullptr);
    // Mode 2 asks for detection, which ends in 0 or 1; another value is a fixed choice and is
    // kept.
    if (m_features.factoryPresetPathMode != 2)
        return;
    // Decide from where the factory "Default" lies: under a "Factory..." sub-folder, older
    // documents name factory presets without that folder.
    m_features.factoryPresetPathMode = 0;
    // Runs backwards and stops at the first hit, so the last "Default" in the list decides. With
    // the folder /p, /p/Factory/Default.preset becomes "Factory/Default.preset" and sets mode 1,
    // while /p/Default.preset leaves mode 0.
    for (int i = m_factoryPresets.GetCount() - 1; i >= 0; --i) {
        const CXMLPresetFile& file = m_factoryPresets.GetFile(i);
        if (std::string(file.GetName()) != "Default")
            continue;
        Core::CCharString relative(file.GetPath().c_str());
        if (System::MakeRelativePath(relative, folder) && std::string(relative.GetString()).rfind("Factory", 0) == 0)
            m_features.factoryPresetPathMode = 1;
        break;
    }
}

// Fills node and list depth first, sub-folders before the files of the folder itself, and returns
// the number of files found. An entry's global index is base plus its list position, so list must
// be empty on entry for bankStarts to agree with it. With base 10, sub-folders of 3 and 2 files
// and 2 files beside them, bankStarts becomes 10, 13, 15 and the result is 7.
int CPluginPresets::ScanPresetsFolder(const char* folder, CPresetsTree& node, CPresetsVector& list, int base,
                                      std::vector<int>* bankStarts)
{
    struct CScan {
        CPluginPresets& owner;
        CPresetsVector& list;
        int base;
        int Run(const char* path, CPresetsTree& target, std::vector<int>* starts, int depth)
        {
            if (path == nullptr || *path == '\0' || depth > kMaxScanDepth)
                return 0;
            System::CSortedDirectoryWalker walker(path, System::CSortedDirectoryWalker::kSortByStem);
            int found = 0;
            for (walker.First(); !walker.IsEnd(); walker.Next()) {
                const char* name = walker.GetValue();
                if (!walker.IsDirectory() || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                CPresetsTree& child = target.AddSubFolder(name);
                // Passing null for starts keeps deeper folders from opening banks: their files
                // count towards the top-level sub-folder above them.
                const int inFolder = Run(JoinPath(path, name).c_str(), child, nullptr, depth + 1);
                // An empty sub-folder gets a start too, equal to that of the bank after it if
                // there is one.
                if (starts != nullptr)
                    starts->push_back(base + found);
                found += inFolder;
            }
            bool ownStart = false;
            for (walker.First(); !walker.IsEnd(); walker.Next()) {
                const char* name = walker.GetValue();
                if (walker.IsDirectory() || !HasPresetExtension(name))
                    continue;
                // The folder's own files form one last bank, opened at the first such file so that
                // a folder without any adds none.
                if (starts != nullptr && !ownStart) {
                    starts->push_back(base + found);
                    ownStart = true;
                }
                const int position = static_cast<int>(list.GetList().size());
                list.GetList().push_back(std::make_unique<CXMLPresetFile>(&owner, JoinPath(path, name).c_str(), base + position));
                target.AddItem(position);
                ++found;
            }
            return found;
        }
    };
    CScan scan{*this, list, base};
    return scan.Run(folder, node, bankStarts, 0);
}

void CPluginPresets::RescanPresets()
{
    {
        Lock lock(m_lock);
        // Reset before the list is cleared, because it may point to an entry that is destroyed
        // there.
        m_defaultPreset = nullptr;
        m_userPresets.GetList().clear();
        m_userTree.Clear();
        m_bankStarts.clear();
        const int factoryCount = m_factoryPresets.GetCount();
        (void)ScanPresetsFolder(m_settings.GetPaths().GetUserPresetsFolder(), m_userTree, m_userPresets, factoryCount,
                                &m_bankStarts);
        m_userPresets.GetList().shrink_to_fit();
        FindDefaultPresetLocked();
    }
    // The path identifies the current preset across a rescan. Its index is looked up again because
    // added or removed files shift the numbers.
    UpdateCurrentPresetIndex();
}

// The caller holds m_lock. Only user files directly in the top folder are considered, and they win
// over factory ones; among factory presets the last match is taken. Without a match
// m_defaultPreset keeps its value, which is null after RescanPresets has reset it.
void CPluginPresets::FindDefaultPresetLocked()
{
    for (int i = 0; i < m_userTree.GetItemCount(); ++i) {
        const CXMLPresetFile& file = m_userPresets.GetFile(m_userTree.GetItem(i));
        if (std::strcmp(file.GetName(), kDefaultPresetName) == 0) {
            m_defaultPreset = &file;
            return;
        }
    }
    for (int i = m_factoryPresets.GetCount() - 1; i >= 0; --i) {
        if (std::strcmp(m_factoryPresets.GetFile(i).GetName(), kDefaultPresetName) == 0) {
            m_defaultPreset = &m_factoryPresets.GetFile(i);
            return;
        }
    }
}

char* CPluginPresets::GetCurrentPresetName() const
{
    Lock lock(m_lock);
    return CopyText(m_presetName);
}

char* CPluginPresets::GetCurrentPresetPath() const
{
    Lock lock(m_lock);
    return CopyText(m_presetPath);
}

int CPluginPresets::GetCurrentPresetIndex() const
{
    Lock lock(m_lock);
    return m_presetIndex;
}

int CPluginPresets::GetCurrentPresetBank() const
{
    Lock lock(m_lock);
    return m_presetBank;
}

int CPluginPresets::GetCurrentPresetIndexInBank() const
{
    Lock lock(m_lock);
    return m_presetIndexInBank;
}

std::vector<int> CPluginPresets::GetBankStarts() const
{
    Lock lock(m_lock);
    return m_bankStarts;
}

// A null path counts as empty. The index then becomes -1 and the current name stays.
void CPluginPresets::SetCurrentPresetPath(const char* path)
{
    {
        Lock lock(m_lock);
        m_presetPath = path != nullptr ? path : "";
    }
    UpdateCurrentPresetIndex();
}

// Searches only the list of the root that contains the path and compares whole path texts. With 10
// factory presets, user entry 2 gets index 12. A path outside both roots, or one that is not
// listed, gives -1.
void CPluginPresets::UpdateCurrentPresetIndex()
{
    int index = -1;
    {
        Lock lock(m_lock);
        const int root = FindPresetRoot(m_presetPath, PresetRoots(), nullptr);
        const CPresetsVector* list = root == 0 ? &m_factoryPresets : root == 1 ? &m_userPresets : nullptr;
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            if (list->GetFile(i).GetPath() == m_presetPath) {
                index = i + (root == 0 ? 0 : m_factoryPresets.GetCount());
                break;
            }
        }
    }
    SetCurrentPresetIndex(index);
}

int CPluginPresets::TotalPresetsLocked() const
{
    return m_factoryPresets.GetCount() + m_userPresets.GetCount();
}

// Returns -1 outside the lists, 0 for factory presets and 1 upwards for user banks, where bank n
// starts at m_bankStarts[n - 1]. With 10 factory presets and starts 10, 13, 15, index 14 passes
// two starts and lies in bank 2. Of equal starts the last one counts, so empty folders are passed
// over.
int CPluginPresets::BankOfLocked(int index) const
{
    const int factoryCount = m_factoryPresets.GetCount();
    if (index < 0 || index >= TotalPresetsLocked())
        return -1;
    if (index < factoryCount || m_bankStarts.empty())
        return 0;
    int bank = 0;
    while (bank < static_cast<int>(m_bankStarts.size()) && index >= m_bankStarts[static_cast<std::size_t>(bank)])
        ++bank;
    return bank;
}

// The caller holds m_lock and must not keep the pointer after releasing it: a rescan destroys the
// user entries.
const CXMLPresetFile* CPluginPresets::EntryAtLocked(int index) const
{
    const int factoryCount = m_factoryPresets.GetCount();
    if (index < 0 || index >= TotalPresetsLocked())
        return nullptr;
    return index < factoryCount ? &m_factoryPresets.GetFile(index) : &m_userPresets.GetFile(index - factoryCount);
}

void CPluginPresets::SetCurrentPresetIndex(int index)
{
    {
        Lock lock(m_lock);
        const int factoryCount = m_factoryPresets.GetCount();
        const int total = TotalPresetsLocked();
        // No list entry stands behind a negative index, so the name comes from the file name; with
        // an empty path the previous name stays.
        if (index < 0) {
            m_presetBank = -1;
            m_presetIndexInBank = index;
            if (!m_presetPath.empty())
                m_presetName = System::GetFileNameWithoutExtension(m_presetPath.c_str()).GetString();
        } else if (index < factoryCount) {
            m_presetBank = 0;
            m_presetIndexInBank = index;
            m_presetName = m_factoryPresets.GetFile(index).GetName();
        } else if (index < total) {
            m_presetName = m_userPresets.GetFile(index - factoryCount).GetName();
            m_presetBank = BankOfLocked(index);
            // Index 14 with starts 10, 13, 15 is in bank 2 and gets 14 - 13 = 1.
            m_presetIndexInBank = m_presetBank > 0 ? index - m_bankStarts[static_cast<std::size_t>(m_presetBank - 1)] : -1;
        } else {
            // Reached for example with index 0 when there are no presets at all; the name is left
            // as it was.
            m_presetBank = 0;
            m_presetIndexInBank = -1;
        }
        m_presetIndex = index;
        // Called with m_lock held, so the owner's handler must not wait for another thread that
        // needs this lock.
        m_owner.OnCurrentPresetMoved(m_presetBank, m_presetIndexInBank);
    }
    m_presetChangedEvent.Notify();
}

// An index past the end goes to the first preset and a negative one to the last, which is how
// stepping wraps around the whole list.
void CPluginPresets::LoadPresetAtIndex(int index)
{
    std::string path;
    int entryIndex = -1;
    {
        Lock lock(m_lock);
        const int total = TotalPresetsLocked();
        if (index >= total)
            index = 0;
        else if (index < 0)
            index = total > 0 ? total - 1 : 0;
        if (const CXMLPresetFile* entry = EntryAtLocked(index)) {
            // Path and index are copied because the entry may be gone once the lock is released.
            path = entry->GetPath();
            entryIndex = entry->GetGlobalIndex();
        }
    }
    // True only when no entry was found, which after the wrapping above means that both lists are
    // empty.
    if (entryIndex < 0 && path.empty()) {
        SetCurrentPresetIndex(index);
        return;
    }
    (void)LoadPresetFileAt(path.c_str(), nullptr, entryIndex);
}

void CPluginPresets::LoadPreviousPreset()
{
    StepPreset(GetCurrentPresetIndex(), -1);
}

void CPluginPresets::LoadNextPreset()
{
    StepPreset(GetCurrentPresetIndex(), 1);
}

// Without cycling in the bank the raw target goes to LoadPresetAtIndex, which wraps it over all
// presets. With it, the target is wrapped inside the current bank: for starts 10, 13, 15, a step
// forward from 14 gives 15, which is past the range 13 .. 14 and returns to 13.
void CPluginPresets::StepPreset(int index, int delta)
{
    int target = index + delta;
    if (m_cycleInBank.load()) {
        std::unique_lock<System::CCriticalSection> lock(m_lock);
        const int bank = BankOfLocked(index);
        const int total = TotalPresetsLocked();
        int start = 0;
        int end = total;
        if (bank == 0) {
            end = m_factoryPresets.GetCount();
        } else if (bank > 0) {
            start = m_bankStarts[static_cast<std::size_t>(bank - 1)];
            end = bank < static_cast<int>(m_bankStarts.size()) ? m_bankStarts[static_cast<std::size_t>(bank)] : total;
        }
        // Nothing to cycle through (no presets at all): the current preset stays.
        if (end <= start)
            return;
        target = Wrap(target, start, end - start);
    }
    LoadPresetAtIndex(target);
}

// Loads the first preset of the neighbouring bank. Bank 0 takes part in the cycle, so the range
// has starts + 1 members, and an index outside the lists counts as bank 0.
void CPluginPresets::StepBank(int index, int delta)
{
    int selected = 0;
    {
        Lock lock(m_lock);
        const int starts = static_cast<int>(m_bankStarts.size());
        const int bank = std::max(BankOfLocked(index), 0);
        int target = Wrap(bank + delta, 0, starts + 1);
        if (target >= 1) {
            const int step = delta < 0 ? -1 : 1;
            // A bank starting at the current index would load the same preset again, so it is
            // skipped. With starts 10, 13, 13 and index 13 in bank 3, a step back meets 13 in bank
            // 2 and goes on to bank 1 at 10. If the user banks run out, index itself is loaded.
            while (target >= 1 && target <= starts && m_bankStarts[static_cast<std::size_t>(target - 1)] == index)
                target += step;
            selected = target >= 1 && target <= starts ? m_bankStarts[static_cast<std::size_t>(target - 1)] : index;
        }
    }
    LoadPresetAtIndex(selected);
}

// A negative index means that the entry is searched by path. The file is parsed before anything is
// changed, so a failed load leaves the current preset as it was.
bool CPluginPresets::LoadPresetFileAt(const char* path, const char* context, int index)
{
    if (path == nullptr)
        return false;
    Containers::CNamedAttributes attributes;
    SetPresetContext(attributes, context);
    Serialization::CXmlDataObject document(kPresetDocumentRoot, Serialization::CXmlDataObject::eAttributeMode);
    document.SetContext(&attributes);
    if (!document.LoadFromFile(path))
        return false;
    {
        Lock lock(m_lock);
        // Has to be set before the index update, which searches by this path or takes the name
        // from it.
        m_presetPath = path;
        // Remembered so that SavePresetFile uses the "Init" context again when this file is
        // overwritten.
        if (context != nullptr && std::strcmp(context, "Init") == 0)
            m_initPresetPath = path;
    }
    if (index < 0)
        UpdateCurrentPresetIndex();
    else
        SetCurrentPresetIndex(index);
    m_owner.ReadPresetDocument(document);
    // The index update has already notified once, but before the owner had read the document.
    m_presetChangedEvent.Notify();
    return true;
}

bool CPluginPresets::LoadPresetFile(const char* path, const char* context)
{
    return LoadPresetFileAt(path, context, -1);
}

// Normalised because SavePresetFile compares it as text with its own normalised path. Empty when
// the user presets folder is unknown.
std::string CPluginPresets::UserDefaultPath() const
{
    Core::CCharString path(m_settings.GetPaths().GetUserPresetsFolder());
    if (path.GetLength() == 0)
        return {};
    System::AppendPathComponent(path, kUserDefaultFile);
    System::NormalizePath(path);
    return path.GetString();
}

bool CPluginPresets::SavePresetFile(const char* path, const char* context)
{
    if (path == nullptr || *path == '\0')
        return false;
    Core::CCharString normalised(path);
    System::NormalizePath(normalised);
    const std::string userDefault = UserDefaultPath();
    // Overwriting the user default without a context is treated like SaveUserDefault.
    if (context == nullptr && !userDefault.empty() && userDefault == normalised.GetString())
        context = "Init";
    std::string previousName;
    std::string previousPath;
    {
        // The document holds the new name and path; they are taken back when the file is not
        // written.
        Lock lock(m_lock);
        previousName = m_presetName;
        previousPath = m_presetPath;
        m_presetName = System::GetFileNameWithoutExtension(path).GetString();
        m_presetPath = path;
        if (context == nullptr && m_initPresetPath == normalised.GetString())
            context = "Init";
    }
    Containers::CNamedAttributes attributes;
    SetPresetContext(attributes, context);
    Serialization::CXmlDataObject document(kPresetDocumentRoot, Serialization::CXmlDataObject::eAttributeMode);
    document.SetContext(&attributes);
    bool saved = m_features.presetsSavingEnabled == 0 || m_owner.WritePresetDocument(document);
    saved = saved && document.SaveToFile(path);
    if (!saved) {
        Lock lock(m_lock);
        m_presetName = previousName;
        m_presetPath = previousPath;
    }
    // Runs after the rollback because the rescan derives the current index from m_presetPath. A
    // newly written file gets its entry here.
    RescanPresets();
    m_presetChangedEvent.Notify();
    return saved;
}

// The default file also becomes the current preset, since SavePresetFile takes over its name and
// path.
bool CPluginPresets::SaveUserDefault()
{
    const std::string path = UserDefaultPath();
    return !path.empty() && SavePresetFile(path.c_str(), "Init");
}

void CPluginPresets::ClearUserDefault()
{
    const std::string path = UserDefaultPath();
    if (!path.empty() && System::PathExists(path.c_str()))
        (void)System::DeleteFile(path.c_str());
    // With the user file gone, a factory "Default" can become the default preset again.
    RescanPresets();
}

bool CPluginPresets::LoadInitPreset()
{
    // The entry's path and index, not the entry: a rescan on another thread may replace it.
    std::string path;
    int index = -1;
    {
        Lock lock(m_lock);
        if (m_defaultPreset != nullptr) {
            path = m_defaultPreset->GetPath();
            index = m_defaultPreset->GetGlobalIndex();
        }
    }
    // A missing default and one that fails to load end the same way, in the owner's reset, so the
    // result is true in either case.
    if (!path.empty() && LoadPresetFileAt(path.c_str(), "Init", index))
        return true;
    m_owner.ResetForInitPreset();
    return true;
}

// Turns a bank and a program, both counted from 0, into a global index, or -1 when either is out
// of range. With starts 10, 13, 15, bank 2 and program 1 give 14; program 2 is refused because
// that bank holds two presets.
int CPluginPresets::PresetIndexOfRequest(int bank, int program) const
{
    if (bank < 0 || program < 0)
        return -1;
    Lock lock(m_lock);
    const int starts = static_cast<int>(m_bankStarts.size());
    int start = 0;
    int end = m_factoryPresets.GetCount();
    if (bank > starts)
        return -1;
    if (bank >= 1) {
        start = m_bankStarts[static_cast<std::size_t>(bank - 1)];
        end = bank < starts ? m_bankStarts[static_cast<std::size_t>(bank)] : TotalPresetsLocked();
    }
    return program < end - start ? start + program : -1;
}

// The order is part of the stored state: WriteIdentity saves the position as the root number, and
// UpdateCurrentPresetIndex takes 0 as factory and 1 as user.
std::vector<std::string> CPluginPresets::PresetRoots() const
{
    const IAudioPluginDataPath& paths = m_settings.GetPaths();
    return {paths.GetPresetsFolder(), paths.GetUserPresetsFolder()};
}

// The first root containing the path wins. Each round works on a fresh copy because
// MakeRelativePath changes its argument; relative is written only on a match.
int CPluginPresets::FindPresetRoot(const std::string& path, const std::vector<std::string>& roots, Core::CCharString* relative)
{
    for (std::size_t i = 0; i < roots.size() && !path.empty(); ++i) {
        Core::CCharString candidate(path.c_str());
        if (!roots[i].empty() && System::MakeRelativePath(candidate, roots[i].c_str())) {
            if (relative != nullptr)
                *relative = candidate;
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CPluginPresets::WriteIdentity(Serialization::IWriteDataStream& stream) const
{
    const std::vector<std::string> roots = PresetRoots();
    std::lock_guard<System::CCriticalSection> lock(m_lock);
    bool ok = stream.WriteString(StateKeys::kProgName, m_presetName.c_str());
    // Starts as the full path and stays so when no root matches. A file A/x.preset below the user
    // presets folder is stored as "A/x.preset" with root 1, which still resolves where that folder
    // lies elsewhere.
    Core::CCharString path(m_presetPath.c_str());
    const int root = FindPresetRoot(m_presetPath, roots, &path);
    System::ToForwardSlashes(path);
    // ok stands last so that an earlier failure does not keep this value from being written.
    ok = stream.WriteString(StateKeys::kPresetPath, path.GetString()) && ok;
    return stream.WriteInt(StateKeys::kPresetRoot, root) && ok;
}

void CPluginPresets::ReadIdentity(const Serialization::IReadDataStream& stream)
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    // Documents loaded as presets do not rename the current preset: LoadPresetFileAt has already
    // set the identity from the file.
    if (IsPresetContext(context) || IsInitContext(context))
        return;
    bool nameChanged = false;
    bool pathChanged = false;
    {
        std::lock_guard<System::CCriticalSection> lock(m_lock);
        char* name = nullptr;
        if (stream.ReadString(StateKeys::kProgName, name)) {
            const std::unique_ptr<char[]> owned(name);
            const std::string text = name != nullptr ? name : "";
            nameChanged = text != m_presetName;
            m_presetName = text;
        }
        pathChanged = ReadPresetPathLocked(stream);
    }
    // The index update sends the change event itself, so a changed name needs its own only when
    // the path stayed. Both run after the lock is released.
    if (pathChanged)
        UpdateCurrentPresetIndex();
    else if (nameChanged)
        m_presetChangedEvent.Notify();
}

bool CPluginPresets::ReadPresetPathLocked(const Serialization::IReadDataStream& stream)
{
    char* stored = nullptr;
    const bool hasPath = stream.ReadString(StateKeys::kPresetPath, stored);
    const std::unique_ptr<char[]> owned(stored);
    // A complete stream without a path means that no preset was current, so the path is cleared.
    if (!hasPath && !stream.IsIncremental()) {
        const bool changed = !m_presetPath.empty();
        m_presetPath.clear();
        return changed;
    }
    const std::vector<std::string> roots = PresetRoots();
    Core::CCharString path(m_presetPath.c_str());
    // Splits the current path into root and relative part as defaults for a partial stream: one
    // that holds only a root number moves the same relative path to that root.
    int32_t storedRoot = FindPresetRoot(m_presetPath, roots, &path);
    const bool hasRoot = stream.ReadInt(StateKeys::kPresetRoot, storedRoot);
    // A partial stream without either key did not change the preset: it stays as it is.
    if (!hasPath && !hasRoot)
        return false;
    if (!hasRoot || hasPath)
        path.SetString(hasPath && stored != nullptr ? stored : "");
    System::NormalizePath(path);
    // Absolute paths are kept. A relative one is resolved against the stored root, or against the
    // factory root when the number is out of range, such as -1.
    if (path.GetLength() > 0 && !System::IsAbsolutePath(path.GetString())) {
        const bool inRange = storedRoot >= 0 && static_cast<std::size_t>(storedRoot) < roots.size();
        const std::string& base = roots[inRange ? static_cast<std::size_t>(storedRoot) : 0];
        // Kept because MakeAbsolutePath overwrites path, and the second attempt below needs the
        // relative text.
        Core::CCharString relative(path);
        (void)System::MakeAbsolutePath(path, base.c_str());
        if (m_features.factoryPresetPathMode != 0 && !System::PathExists(path.GetString())) {
            Core::CCharString older(roots[0].c_str());
            System::AppendPathComponent(older, StateKeys::kFactoryPresetsSubFolder);
            System::AppendPathComponent(older, relative.GetString());
            // The older location replaces the first result only if the file exists there;
            // otherwise the path stays as resolved, even when it names no file.
            if (System::PathExists(older.GetString()))
                path = older;
        }
    }
    const std::string result = path.GetString() != nullptr ? path.GetString() : "";
    const bool changed = result != m_presetPath;
    m_presetPath = result;
    return changed;
}

} // namespace Vesk::Audio::Plugin
