#pragma once

#include <memory>

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/IReverse.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// Ties two parameters together both ways: a change of either is carried, mapped, to the other,
// and so are their captures. With the constraint on, a parameter that cannot take the value it
// is given pulls the other one back. The first-to-second direction maps through the response
// curve's forward function; the second-to-first direction is its exact inverse (reverse undone
// first, then the inverse function), so a non-linear curve with the constraint on keeps the two
// parameters consistent instead of pulling them apart. One thread, no lock; a depth counter and
// the event providers' re-entry guard end the echo.
class CCaptureParamConnection : public virtual Core::IEnable, public virtual IReverse, public virtual IDisconnectAndPause {
public:
    CCaptureParamConnection(ICaptureParam* second = nullptr, ICaptureParam* first = nullptr);
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEvent; }
    ~CCaptureParamConnection() override;
    void SetEnabled(bool enabled) override;
    void Pause(bool pause) override;
    void Disconnect() override;
    void SetReverse(bool reverse) override;
    bool IsReverse() override { return m_reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseEvent; }
    virtual void OnFirstCapture();
    virtual void OnFirstValueChanged();
    virtual void OnFirstRelease();
    virtual void OnSecondCapture();
    virtual void OnSecondValueChanged();
    virtual void OnSecondRelease();

    void SetFirst(ICaptureParam* first);
    void SetSecond(ICaptureParam* second);
    void SetResponseCurve(int kind);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }
    void SetConstraint(bool constraint) { m_constraint = constraint; }

private:
    using CListener = Core::TCommand<CCaptureParamConnection>;
    struct CListeners {
        std::unique_ptr<CListener> value;
        std::unique_ptr<CListener> capture;
        std::unique_ptr<CListener> release;
    };

    void Register(ICaptureParam& param, CListeners& listeners, void (CCaptureParamConnection::*onValue)(),
                  void (CCaptureParamConnection::*onCapture)(), void (CCaptureParamConnection::*onRelease)());
    void Unregister(ICaptureParam* param, CListeners& listeners);
    // Maps x of the sending parameter onto the receiving one.
    double MapValue(double x, bool fromFirst) const;
    void Synchronize(bool fromFirst, double last);

    ICaptureParam* m_first;
    ICaptureParam* m_second;
    CListeners m_firstListeners;
    CListeners m_secondListeners;
    bool m_enabled = false;
    const Math::IFunction* m_forward = nullptr;
    const Math::IFunction* m_inverse = nullptr;
    bool m_reverse = false;
    Core::CEventProvider m_reverseEvent;
    bool m_normalized = false;
    bool m_constraint = false;
    int m_depth = 0;
    bool m_diffMode = false;
    double m_lastFirst = 0.0;
    double m_lastSecond = 0.0;
    Core::CEventProvider m_enableEvent;
    bool m_paused = false;
    bool m_firstCapturePassed = false;
    bool m_secondCapturePassed = false;
};

} // namespace Vesk::DataModel::Objects
