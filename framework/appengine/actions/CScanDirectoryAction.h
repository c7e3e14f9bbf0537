#pragma once
// "ScanDirectory": lists the files and folders under a folder (or under every root folder),
// optionally recursively and filtered (CDirectoryScanner), and fills one or two collections with
// one record per entry ("name", "relative_path", "path", "absolute_path", "folder_path"). A
// threaded scan runs on a thread of its own and hands its records back through a cancellable
// invoker; a chunked delivery adds at most "chunk_size" elements every 10 ms. Threaded or chunked
// runs end with one done notification each.
//
// Threads: everything runs on the main thread except the scan body, which reads only what
// Execute prepared before starting the thread and appends only to the pending records; the main
// thread reads those after the scan posted its completion, or after joining the thread.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CDirectoryScanner.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCancellableThreadInvoker.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/ICollection.h"

namespace Vesk::AppEngine::ModelActions {

class CScanDirectoryAction : public CBaseCustomAction {
public:
    explicit CScanDirectoryAction(const Containers::IConstNamedAttributes& attributes);
    // Stops a scan thread that is still running.
    ~CScanDirectoryAction() override;

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;
    Core::IEventProvider* GetDoneEvent() override;

    static constexpr int kDeliveryPeriodMs = 10;

private:
    // Execute's steps.
    void ReadRunSettings();
    // The folders to scan: the named one (resolved against the roots), else every root; for a
    // skin without trust only those its file rule lets it list.
    void ReadScanFolders();
    void StopPreviousRun();
    void StartScan();
    // The scan into the records; false when it was stopped. Scan thread, or the main thread when unthreaded.
    [[nodiscard]] bool Scan();
    // Scan thread.
    void ThreadedScan();
    // Main thread.
    void OnCompletion();
    void OnCompletionPosted();
    void Deliver();
    // Fills the collection up to the budget from the records past delivered; false while records
    // remain.
    bool DeliverRecords(DataModel::ICollection& collection, const std::vector<SScanRecord>& records, std::size_t& delivered,
                        int& budget);
    void WriteRecord(DataModel::ICollection& collection, int index, const SScanRecord& record);
    // The end of a run: joins the scan thread, drops the records, removes the delivery timer
    // and notifies the done event (threaded or chunked runs); nothing for a run already ended.
    void Finish();
    void OnCancel();
    void JoinScanThread();
    void RemoveDeliveryTimer();
    [[nodiscard]] bool NotifiesDone() const { return m_threaded || m_chunkSize != 0; }

    // Attributes.
    std::string m_directoryStringId;
    std::string m_wildcardsStringId;
    std::string m_wildcards;
    std::string m_fileTypes;
    System::CRootPathList m_roots;
    std::string m_cancelEventId;
    std::string m_searchParamId;
    bool m_recursive;
    bool m_threaded;
    bool m_fileExtensions;
    int m_chunkSize;
    bool m_searchInFiles;
    bool m_matchAll;
    std::string m_filesCollectionId;
    std::string m_foldersCollectionId;

    // Connected objects.
    Graphics::CSkinFileAccess m_fileAccess;
    DataModel::IConstCaptureString* m_directoryString = nullptr;
    DataModel::IConstCaptureString* m_wildcardsString = nullptr;
    DataModel::IConstCaptureParam* m_searchParam = nullptr;
    Core::IEventProvider* m_cancelEvent = nullptr;
    DataModel::ICollection* m_files = nullptr;
    DataModel::ICollection* m_folders = nullptr;
    System::IThreadInvoker* m_mainInvoker = nullptr;
    std::unique_ptr<System::CCancellableThreadInvoker> m_invoker;
    System::ITimerProvider* m_timers = nullptr;

    // One run. The scan thread reads m_settings and m_scanFolders and appends to the records.
    SScanSettings m_settings;
    std::vector<std::string> m_scanFolders;
    std::atomic<bool> m_running{false};
    // Main thread: from Execute to Finish.
    bool m_runActive = false;
    std::unique_ptr<System::CCommandThread> m_thread;
    std::vector<SScanRecord> m_fileRecords;
    std::vector<SScanRecord> m_folderRecords;
    std::size_t m_filesDelivered = 0;
    std::size_t m_foldersDelivered = 0;
    bool m_timerAdded = false;

    Core::CEventProvider m_done;
    Core::TCommand<CScanDirectoryAction> m_scanCommand{this, &CScanDirectoryAction::ThreadedScan};
    Core::TCommand<CScanDirectoryAction> m_cancelCommand{this, &CScanDirectoryAction::OnCancel};
    Core::TCommand<CScanDirectoryAction> m_deliveryCommand{this, &CScanDirectoryAction::Deliver};
};

class CScanDirectoryActionFactory : public TCustomActionFactory<CScanDirectoryActionFactory, CScanDirectoryAction> {};

} // namespace Vesk::AppEngine::ModelActions
