/*
 * Scans folders into two record lists and copies the records into model collections, whole or in
 * chunks. Execute ends an earlier run, fixes settings and folders, then scans on a separate thread
 * or inline. OnCompletion starts the delivery, which a timer repeats until Finish ends the run.
 * m_running is shared with the scan thread and tells it to stop, while m_runActive belongs to the
 * main thread and lets Finish act once per run. The main thread touches the record lists only
 * after the scan has completed or its thread is joined.
 */
#include "framework/appengine/actions/CScanDirectoryAction.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine::ModelActions {

using namespace ActionAttributes;

namespace {

constexpr std::size_t kReservedPatterns = 10;

// The element fields that a scan writes, asked for (quietly) when the collection is missing so
// that the pre-processing pass sees them.
constexpr const char* kFileFields[] = {"[].name", "[].path", "[].relative_path", "[].absolute_path", "[].folder_path"};
constexpr const char* kFolderFields[] = {"[].name", "[].path", "[].relative_path", "[].absolute_path"};

// A field that the element lacks, or that is not a capture string, is skipped without a message,
// so a collection may declare just the fields it needs.
void SetField(DataModel::ICollectionItem& item, const char* field, const std::string& value)
{
    Runtime::IDynamicObject* object = item.FindObject(field);
    auto* string =
        object != nullptr
            ? static_cast<DataModel::ICaptureString*>(object->GetMember(TTypedObjectKind<DataModel::ICaptureString>::Id()))
            : nullptr;
    if (string != nullptr)
        SetInOneEdit(*string, value.c_str());
}

} // namespace

// A negative chunk_size becomes 0, which means everything is delivered in one step. A "match"
// value other than exactly "all" leaves m_matchAll false.
CScanDirectoryAction::CScanDirectoryAction(const Containers::IConstNamedAttributes& attributes)
    : m_directoryStringId(ReadText(attributes, "directory_string_id")),
      m_wildcardsStringId(ReadText(attributes, "wildcards_string_id")),
      m_wildcards(NormalizedPath(ReadText(attributes, "wildcards"))), m_fileTypes(ReadText(attributes, "file_types")),
      m_cancelEventId(ReadText(attributes, "cancel_event_id")), m_searchParamId(ReadText(attributes, "search_in_files_param_id")),
      m_recursive(Containers::IsAttributeTrue(attributes, "recursive")),
      m_threaded(Containers::IsAttributeTrue(attributes, "threaded")),
      m_fileExtensions(Containers::IsAttributeTrue(attributes, "file_extensions")),
      m_chunkSize(std::max(0, Containers::GetAttributeInt(attributes, "chunk_size", 0))),
      m_searchInFiles(Containers::IsAttributeTrue(attributes, "search_in_files")),
      m_matchAll(ReadText(attributes, "match") == "all"), m_filesCollectionId(ReadText(attributes, "files_collection_id")),
      m_foldersCollectionId(ReadText(attributes, "dirs_collection_id"))
{
    ReadRootPaths(attributes, m_roots);
    m_settings.patterns.reserve(kReservedPatterns);
}

// The thread uses this object's settings, records and commands, and the timer holds a pointer to
// m_deliveryCommand, so both must be gone before the members are destroyed.
CScanDirectoryAction::~CScanDirectoryAction()
{
    JoinScanThread();
    RemoveDeliveryTimer();
}

// Null for a run that is neither threaded nor chunked: its records are already delivered when
// Execute returns.
Core::IEventProvider* CScanDirectoryAction::GetDoneEvent()
{
    return NotifiesDone() ? &m_done : nullptr;
}

bool CScanDirectoryAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    if (m_threaded) {
        m_mainInvoker = model.GetThreadInvoker();
        if (m_mainInvoker != nullptr)
            m_invoker = std::make_unique<System::CCancellableThreadInvoker>(m_mainInvoker);
    }
    m_timers = model.GetTimerProvider();
    (void)ConnectId(model, m_wildcardsStringId, "string", m_wildcardsString);
    (void)ConnectId(model, m_directoryStringId, "string", m_directoryString);
    if (ConnectId(model, m_cancelEventId, "event", m_cancelEvent) && m_cancelEvent != nullptr)
        m_cancelEvent->AddListenerRef(m_cancelCommand);
    (void)ConnectId(model, m_searchParamId, "param", m_searchParam);
    (void)ConnectId(model, m_filesCollectionId, "collection", m_files);
    (void)ConnectId(model, m_foldersCollectionId, "collection", m_folders);
    if (m_files == nullptr && !m_filesCollectionId.empty()) {
        for (const char* field : kFileFields)
            (void)model.GetObject((m_filesCollectionId + field).c_str());
    }
    if (m_folders == nullptr && !m_foldersCollectionId.empty()) {
        for (const char* field : kFolderFields)
            (void)model.GetObject((m_foldersCollectionId + field).c_str());
    }
    // The files collection alone decides the result, although Execute also runs with just a
    // folders collection.
    return m_files != nullptr;
}

// Ends a run without the done notification, because m_runActive is cleared here instead of through
// Finish. The join comes before the records are cleared, since the thread may still append to
// them. The timer and the cancel listener are removed while m_timers and m_cancelEvent are still
// set; with those pointers already null, both would stay registered.
void CScanDirectoryAction::Disconnect()
{
    JoinScanThread();
    m_runActive = false;
    if (m_invoker != nullptr)
        m_invoker->SetEnabled(false);
    m_invoker.reset(); // cancels what it still holds
    RemoveDeliveryTimer();
    if (m_cancelEvent != nullptr)
        m_cancelEvent->RemoveListenerRef(m_cancelCommand);
    m_fileRecords.clear();
    m_folderRecords.clear();
    m_directoryString = nullptr;
    m_wildcardsString = nullptr;
    m_searchParam = nullptr;
    m_cancelEvent = nullptr;
    m_files = nullptr;
    m_folders = nullptr;
    m_mainInvoker = nullptr;
    m_timers = nullptr;
}

void CScanDirectoryAction::Execute()
{
    if (m_files == nullptr && m_folders == nullptr) {
        // Nothing to fill; a run that reports its end still ends.
        if (NotifiesDone())
            m_done.Notify();
        return;
    }
    StopPreviousRun();
    ReadRunSettings();
    // Set after StopPreviousRun, which clears the flag, and before StartScan, whose scan would
    // otherwise see false and stop at once.
    m_running.store(true, std::memory_order_release);
    m_runActive = true;
    StartScan();
}

// Called once the previous thread is joined, because that thread reads m_settings. A connected
// wildcards string replaces the attribute's patterns, and a connected search parameter overrides
// the attribute, with any value but 0 meaning on.
void CScanDirectoryAction::ReadRunSettings()
{
    if (m_wildcardsString != nullptr)
        m_wildcards = NormalizedPath(ReadString(m_wildcardsString, ""));
    bool searchInFiles = m_searchInFiles;
    if (m_searchParam != nullptr)
        searchInFiles = m_searchParam->GetValue() != 0.0;

    SScanSettings& settings = m_settings;
    settings.recursive = m_recursive;
    settings.fileTypes.clear();
    // "*.*" and an empty attribute both leave the list of file types empty.
    if (m_fileTypes != "*.*" && !m_fileTypes.empty()) {
        for (std::string& item : SplitList(m_fileTypes, ';'))
            settings.fileTypes.push_back(std::move(item));
    }
    settings.patterns.clear();
    settings.searchTerms.clear();
    for (std::string& item : SplitList(m_wildcards, ';')) {
        if (!item.empty())
            settings.patterns.push_back(std::move(item));
    }
    settings.searchInFiles = searchInFiles;
    if (searchInFiles) {
        // Each pattern gives one lower-case term without its asterisks, at the same index:
        // "*Gain*;Verb?" gives "gain" and "verb?", and a lone "*" gives an empty term. The cast to
        // unsigned char is needed because tolower is undefined for negative values, which bytes
        // above 127 can have as plain char.
        for (const std::string& pattern : settings.patterns) {
            std::string term;
            for (char c : pattern) {
                if (c != '*')
                    term.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            }
            settings.searchTerms.push_back(std::move(term));
        }
    }
    settings.matchAll = m_matchAll;
    settings.wantFiles = m_files != nullptr;
    settings.wantFolders = m_folders != nullptr;
    // Both ids may name the same collection. Deliver then skips m_folderRecords, so folder entries
    // can reach the collection only through the file records.
    settings.foldersWithFiles = m_folders != nullptr && m_folders == m_files;
    settings.readRule.reset();
    // The rule is filled here on the main thread, before the scan starts; the reset above drops
    // the one from an earlier run.
    if (!m_fileAccess.IsTrusted()) {
        settings.readRule = m_fileAccess;
        settings.readRule->SetUserFolders(m_fileAccess.GetUserFolders());
    }
    ReadScanFolders();
}

// With three roots and an empty directory string, all three roots are scanned; with no roots and
// no name, the list stays empty and the run delivers empty collections.
void CScanDirectoryAction::ReadScanFolders()
{
    m_scanFolders.clear();
    const std::string directory = ReadString(m_directoryString, "");
    if ((m_directoryString != nullptr && !directory.empty()) || m_roots.IsEmpty()) {
        Core::CCharString path(NormalizedPath(directory).c_str());
        (void)m_roots.ResolvePath(path, true, -1);
        // An empty name scans nothing (it would otherwise read as the file system's root).
        if (!path.IsEmpty())
            m_scanFolders.emplace_back(path.GetString());
    } else {
        for (int index = 0; index < m_roots.GetCount(); ++index)
            m_scanFolders.emplace_back(m_roots.GetRootPath(index));
    }
    if (m_fileAccess.IsTrusted())
        return;
    // A refused folder is logged and left out while the others are still scanned.
    std::vector<std::string> allowed;
    for (const std::string& folder : m_scanFolders) {
        std::string listed;
        if (m_fileAccess.Confine(Graphics::ESkinFileUse::kList, folder, listed))
            allowed.push_back(folder);
        else
            LogError(("ScanDirectory: " + folder + ": folder refused (outside the folders this skin may read).").c_str());
    }
    m_scanFolders = std::move(allowed);
}

// Finish notifies for a run that is cut short, so its listeners still hear an end. It returns
// early when the run has already ended, so the records are cleared again here, and the delivered
// counts go back to 0 for the new run.
void CScanDirectoryAction::StopPreviousRun()
{
    JoinScanThread();
    Finish();
    if (m_invoker != nullptr) {
        // A completion the previous scan posted must not reach this run.
        m_invoker->SetEnabled(false);
        m_invoker = std::make_unique<System::CCancellableThreadInvoker>(m_mainInvoker);
    }
    m_fileRecords.clear();
    m_folderRecords.clear();
    m_filesDelivered = 0;
    m_foldersDelivered = 0;
    RemoveDeliveryTimer();
}

void CScanDirectoryAction::StartScan()
{
    // A threaded action without an invoker has no way to post its completion, so it scans inline
    // on the main thread.
    if (m_threaded && m_invoker != nullptr) {
        m_thread = std::make_unique<System::CCommandThread>(&m_scanCommand, false, false);
        m_thread->Start(-1.0f);
    } else if (Scan()) {
        OnCompletion();
    }
}

bool CScanDirectoryAction::Scan()
{
    CDirectoryScanner scanner(m_settings, m_running, m_fileRecords, m_folderRecords);
    for (const std::string& folder : m_scanFolders) {
        if (!m_running.load(std::memory_order_acquire))
            break;
        scanner.Scan(folder, "");
    }
    // The flag is read again because a stop during the last folder also makes the records
    // incomplete.
    return m_running.load(std::memory_order_acquire);
}

// The scan thread's run: the records reach the collections on the main thread only. The thread
// never asks who it is (its handle may not be stored yet when it starts).
void CScanDirectoryAction::ThreadedScan()
{
    // A stopped scan posts nothing, since the main thread that stopped it does the cleanup.
    if (!Scan())
        return;
    auto* completion = new Core::TCommand<CScanDirectoryAction>(this, &CScanDirectoryAction::OnCompletion);
    // The command is deleted here when the invoker does not take it.
    if (!m_invoker->Post(completion, true))
        delete completion;
}

void CScanDirectoryAction::OnCompletion()
{
    // A completion may already be posted when a cancel ends the run; it then arrives late and must
    // do nothing.
    if (!m_runActive)
        return;
    // The timer is added before the first Deliver, so that Finish can remove it again if the first
    // chunk already holds everything. That chunk is delivered at once, not after the first period.
    if (m_running.load(std::memory_order_acquire) && m_chunkSize != 0 && !m_timerAdded && m_timers != nullptr) {
        m_timers->AddTimer(kDeliveryPeriodMs, &m_deliveryCommand);
        m_timerAdded = true;
    }
    Deliver();
}

void CScanDirectoryAction::Deliver()
{
    if (!m_running.load(std::memory_order_acquire)) {
        Finish();
        return;
    }
    // Folders and files share one budget per step, folders first. With a chunk size of 100, 30
    // folders and 250 files, the first step writes 30 folders and 70 files, the second brings the
    // files to 170, and the third completes them at 250.
    int budget = m_chunkSize != 0 ? m_chunkSize : INT_MAX;
    bool complete = true;
    // The call stands before && so that it runs whatever complete holds.
    if (m_folders != nullptr && m_folders != m_files)
        complete = DeliverRecords(*m_folders, m_folderRecords, m_foldersDelivered, budget) && complete;
    if (m_files != nullptr)
        complete = DeliverRecords(*m_files, m_fileRecords, m_filesDelivered, budget) && complete;
    if (complete)
        Finish();
}

bool CScanDirectoryAction::DeliverRecords(DataModel::ICollection& collection, const std::vector<SScanRecord>& records,
                                          std::size_t& delivered, int& budget)
{
    const std::size_t wanted = std::min(records.size(), delivered + static_cast<std::size_t>(std::max(budget, 0)));
    const int count = static_cast<int>(std::min<std::size_t>(wanted, INT_MAX));
    // On the first step this also cuts off elements of an earlier run: a collection of 500 drops
    // to 100 when the first chunk is 100. With the budget used up and nothing delivered yet, it
    // becomes empty.
    collection.SetCount(count);
    for (std::size_t index = delivered; index < static_cast<std::size_t>(count); ++index)
        WriteRecord(collection, static_cast<int>(index), records[index]);
    // Charges only the records added in this step, so a list that is already complete costs
    // nothing.
    budget -= static_cast<int>(static_cast<std::size_t>(count) - std::min(delivered, static_cast<std::size_t>(count)));
    delivered = static_cast<std::size_t>(count);
    return delivered >= records.size();
}

// For root "/Presets", folder "Bass" and name "Sub.wav", relative is "Bass/Sub.wav", folderPath
// "/Presets/Bass" and absolute "/Presets/Bass/Sub.wav". With an empty folder, relative is just the
// name and folderPath the root, which avoids a doubled slash. "name" becomes "Sub" unless
// file_extensions is set.
void CScanDirectoryAction::WriteRecord(DataModel::ICollection& collection, int index, const SScanRecord& record)
{
    if (collection.GetCount() < index + 1)
        collection.SetCount(index + 1);
    DataModel::ICollectionItem* item = collection.GetItem(index);
    if (item == nullptr)
        return;
    const std::string relative = record.folder.empty() ? record.name : record.folder + "/" + record.name;
    const std::string folderPath = record.folder.empty() ? record.root : record.root + "/" + record.folder;
    const std::string absolute = NormalizedPath(folderPath + "/" + record.name);
    SetField(*item, "name",
             m_fileExtensions ? record.name : System::GetFileNameWithoutExtension(record.name.c_str()).GetString());
    SetField(*item, "relative_path", relative);
    SetField(*item, "absolute_path", absolute);
    Core::CCharString path(absolute.c_str());
    (void)m_roots.MakePathRelative(path);
    SetField(*item, "path", path.GetString());
    Core::CCharString folder(folderPath.c_str());
    (void)m_roots.MakePathRelative(folder);
    SetField(*item, "folder_path", folder.GetString());
}

// m_runActive is cleared first, so a nested or repeated call returns at once and one run notifies
// once. The notification comes last because a listener may call Execute again, and cleanup after
// it would wipe the new run's records and timer.
void CScanDirectoryAction::Finish()
{
    if (!m_runActive)
        return;
    m_runActive = false;
    JoinScanThread();
    m_fileRecords.clear();
    m_folderRecords.clear();
    RemoveDeliveryTimer();
    if (NotifiesDone())
        m_done.Notify();
}

// Deliver sees the cleared flag and goes straight to Finish. Elements already delivered stay in
// the collections, and the remaining records are dropped. After a finished run the flag is already
// false, so a late cancel does nothing.
void CScanDirectoryAction::OnCancel()
{
    if (!m_running.load(std::memory_order_acquire))
        return;
    m_running.store(false, std::memory_order_release);
    Deliver();
}

// The flag is cleared before the join, or the main thread would wait for the whole scan. It is
// cleared even without a thread, which is how an ended run reads as not running.
void CScanDirectoryAction::JoinScanThread()
{
    m_running.store(false, std::memory_order_release);
    if (m_thread != nullptr) {
        if (m_thread->IsStarted())
            m_thread->Join();
        m_thread.reset();
    }
}

// May be called repeatedly: m_timerAdded keeps a timer from being removed twice.
void CScanDirectoryAction::RemoveDeliveryTimer()
{
    if (m_timerAdded && m_timers != nullptr)
        m_timers->RemoveTimer(&m_deliveryCommand, false);
    m_timerAdded = false;
}

} // namespace Vesk::AppEngine::ModelActions
