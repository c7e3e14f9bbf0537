#pragma once

#include <atomic>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

// Watches one hosted parameter for the model. Hosted parameters notify on whatever thread
// changes them (the plug-in's editor thread, the audio thread); there the listener only tests its
// active flag and posts one of its own preallocated commands to the model's invoker, so nothing
// is allocated or locked on that thread. The InModel operations then run on the invoker's thread
// (at once, on the notifying thread, when there is no invoker). Detach before posting the
// deletion to the same invoker, so that commands posted earlier run first.
class CParameterListener {
public:
    // Neither is owned; the invoker may be null.
    CParameterListener(DataModel::ICaptureParam* parameter, System::IThreadInvoker* invoker);
    // Main thread: stops the notifications and forgets the parameter.
    virtual void Detach();
    // Detaches when that was not done yet.
    virtual ~CParameterListener();
    CParameterListener(const CParameterListener&) = delete;
    CParameterListener& operator=(const CParameterListener&) = delete;

    // Main thread.
    void SetActive(bool active) { m_active.store(active); }
    [[nodiscard]] bool IsActive() const { return m_active.load(); }
    [[nodiscard]] DataModel::ICaptureParam* GetParameter() const { return m_parameter; }

protected:
    // The parameter's thread: post the matching InModel operation while active.
    virtual void OnBeginCapture();
    virtual void OnValueChanged();
    virtual void OnEndCapture();
    // The invoker's thread; nothing here.
    virtual void OnBeginCaptureInModel() {}
    virtual void OnValueChangedInModel() {}
    virtual void OnEndCaptureInModel() {}

    void PostBeginCaptureInModel() { Post(m_beginInModel); }
    void PostValueChangedInModel() { Post(m_changedInModel); }
    void PostEndCaptureInModel() { Post(m_endInModel); }

private:
    void Post(Core::ICommand& command);

    DataModel::ICaptureParam* m_parameter;
    std::atomic<bool> m_active{true};
    Core::TCommand<CParameterListener> m_begin{this, &CParameterListener::OnBeginCapture};
    Core::TCommand<CParameterListener> m_changed{this, &CParameterListener::OnValueChanged};
    Core::TCommand<CParameterListener> m_end{this, &CParameterListener::OnEndCapture};
    Core::TCommand<CParameterListener> m_beginInModel{this, &CParameterListener::OnBeginCaptureInModel};
    Core::TCommand<CParameterListener> m_changedInModel{this, &CParameterListener::OnValueChangedInModel};
    Core::TCommand<CParameterListener> m_endInModel{this, &CParameterListener::OnEndCaptureInModel};
    System::IThreadInvoker* m_invoker;
};

} // namespace Vesk::Audio::PluginHost
