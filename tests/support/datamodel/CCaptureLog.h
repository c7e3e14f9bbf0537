#pragma once
// Writes what a capture object tells into a log: "B;" when a capture begins, "E;" when it ends,
// "V;" for each value change, so a test reads the shape of a gesture ("B;V;V;E;").
#include "framework/core/core/ICapture.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "tests/support/CFunctionCommand.h"
#include <string>
#include <utility>

namespace Vesk::TestSupport {

class CCaptureLog {
public:
    CCaptureLog(const Core::IConstCapture& capture, Core::IValueChangedEventProvider& value) : m_capture(capture), m_value(value)
    {
        m_capture.GetBeginCaptureEventProvider().AddListenerRef(m_begin);
        m_capture.GetEndCaptureEventProvider().AddListenerRef(m_end);
        m_value.GetValueChangedEventProvider().AddListenerRef(m_changed);
    }
    ~CCaptureLog()
    {
        m_value.GetValueChangedEventProvider().RemoveListenerRef(m_changed);
        m_capture.GetEndCaptureEventProvider().RemoveListenerRef(m_end);
        m_capture.GetBeginCaptureEventProvider().RemoveListenerRef(m_begin);
    }
    CCaptureLog(const CCaptureLog&) = delete;
    CCaptureLog& operator=(const CCaptureLog&) = delete;

    // The log so far, emptied.
    std::string Take() { return std::exchange(m_log, std::string()); }
    [[nodiscard]] const std::string& Peek() const { return m_log; }

private:
    const Core::IConstCapture& m_capture;
    Core::IValueChangedEventProvider& m_value;
    std::string m_log;
    CFunctionCommand m_begin{[this] { m_log += "B;"; }};
    CFunctionCommand m_end{[this] { m_log += "E;"; }};
    CFunctionCommand m_changed{[this] { m_log += "V;"; }};
};

} // namespace Vesk::TestSupport
