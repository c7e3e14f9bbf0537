#pragma once

#include <atomic>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CMTCapture.h"

namespace Vesk::Audio::Plugin {

// The plug-in's one gesture: captured while at least one of its parameters, input objects or the
// GUI is in a gesture. Overlapping gestures begin and end it once.
class CGestureAggregate {
public:
    CGestureAggregate() = default;
    CGestureAggregate(const CGestureAggregate&) = delete;
    CGestureAggregate& operator=(const CGestureAggregate&) = delete;

    // Any thread: the listeners added to the begin- and end-capture events of the plug-in's objects.
    [[nodiscard]] Core::ICommand& GetGestureBegunCommand() { return m_begun; }
    [[nodiscard]] Core::ICommand& GetGestureEndedCommand() { return m_ended; }
    // Any thread: the capture handed to the plug-in face.
    [[nodiscard]] DataModel::CMTCapture& GetCapture() { return m_capture; }
    [[nodiscard]] int GetOpenCount() const { return m_open.load(); }

private:
    void OnGestureBegun();
    void OnGestureEnded();

    DataModel::CMTCapture m_capture;
    std::atomic<int> m_open{0};
    Core::TCommand<CGestureAggregate> m_begun{this, &CGestureAggregate::OnGestureBegun};
    Core::TCommand<CGestureAggregate> m_ended{this, &CGestureAggregate::OnGestureEnded};
};

} // namespace Vesk::Audio::Plugin
