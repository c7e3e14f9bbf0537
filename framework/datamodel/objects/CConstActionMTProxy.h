#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CProxyPoster.h"
#include "framework/datamodel/objects/CActionInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Objects {

// Presents an action that lives on one thread (the source side) to listeners on another (the
// proxy side). The proxy side reaches the source only through the source invoker's synchronous
// Invoke; the source side never waits for the proxy side: running changes are posted one by one,
// enable and description changes set a dirty flag and post one update pass (coalesced). So an
// enable change on the source side and an Execute on the proxy side cannot wait for each other.
// Without a proxy invoker the owner calls UpdateValue and no running change is reported. The
// source and both invokers must outlive the proxy.
class CConstActionMTProxy : public virtual IConstActionProxy {
public:
    CConstActionMTProxy(IConstAction& source, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* sourceInvoker);
    CConstActionMTProxy(const CConstActionMTProxy&) = delete;
    CConstActionMTProxy& operator=(const CConstActionMTProxy&) = delete;

    // Enabled until the source's first enable change has been taken over.
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    ~CConstActionMTProxy() override;
    bool IsRunning() const override { return m_running != 0; }
    Core::IEventProvider& GetRunningChangedEvent() override { return m_runningChanged; }
    // A copy of the source's description; it keeps its own clone of the metadata.
    const IConstActionInfo& GetActionInfo() const override { return m_info; }
    // Runs the source on its side and waits; running-changed fires before and after, whatever
    // the source fires meanwhile.
    void Execute() override;
    void UpdateValue() override;
    void EnableUpdates(bool enable) override;

private:
    void Connect();
    void Disconnect();
    void CopyInfo();
    void ReadEnabled();
    void RunSource();
    void IncrementRunning();
    void DecrementRunning();
    void OnSourceRunningChanged();
    void OnSourceEnableChanged();
    void OnSourceInfoChanged();

    CActionInfo m_info;
    Core::TCommand<CConstActionMTProxy> m_incrementRunning;
    Core::TCommand<CConstActionMTProxy> m_decrementRunning;
    Core::TCommand<IProxyValueUpdate> m_update;
    Core::TCommand<CConstActionMTProxy> m_copyInfo;
    Core::TCommand<CConstActionMTProxy> m_readEnabled;
    Core::TCommand<CConstActionMTProxy> m_runSource;
    Core::TCommand<CConstActionMTProxy> m_onRunningChanged;
    Core::TCommand<CConstActionMTProxy> m_onEnableChanged;
    Core::TCommand<CConstActionMTProxy> m_onInfoChanged;
    System::IThreadInvoker* m_proxyInvoker;
    System::IThreadInvoker* m_sourceInvoker;
    IConstAction* m_source;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_runningChanged;
    bool m_enabled = true;
    std::int32_t m_running = 0;
    std::atomic<bool> m_ownExecution{false};
    std::atomic<bool> m_updatesEnabled{true};
    std::atomic<bool> m_infoDirty{false};
    std::atomic<bool> m_enableDirty{false};
    System::CCriticalSection m_lock;
    // Read on the source side under the source invoker.
    bool m_sourceEnabled = true;
    std::atomic<bool> m_updatePosted{false};
    CProxyPoster m_poster;
};

} // namespace Vesk::DataModel::Objects
