#pragma once

#include <atomic>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CMTCapture.h"
#include "framework/datamodel/objects/IIndexedCaptureListener.h"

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
    // Any thread: the listener to the captures of a collection by index, for its objects below the
    // count last set (set-up only); the captures of the others are not the plug-in's gestures.
    [[nodiscard]] DataModel::Objects::IIndexedCaptureListener& GetIndexedListener() { return m_indexed; }
    void SetIndexedCount(int count) { m_indexed.count = count; }
    // Any thread: the capture handed to the plug-in face.
    [[nodiscard]] DataModel::CMTCapture& GetCapture() { return m_capture; }
    [[nodiscard]] int GetOpenCount() const { return m_open.load(); }

private:
    struct CIndexed final : DataModel::Objects::IIndexedCaptureListener {
        explicit CIndexed(CGestureAggregate& owner) : owner(owner) {}
        void OnCaptureBegun(int index) override
        {
            if (index >= 0 && index < count)
                owner.OnGestureBegun();
        }
        void OnCaptureEnded(int index) override
        {
            if (index >= 0 && index < count)
                owner.OnGestureEnded();
        }
        CGestureAggregate& owner;
        int count = 0;
    };

    void OnGestureBegun();
    void OnGestureEnded();

    DataModel::CMTCapture m_capture;
    std::atomic<int> m_open{0};
    Core::TCommand<CGestureAggregate> m_begun{this, &CGestureAggregate::OnGestureBegun};
    Core::TCommand<CGestureAggregate> m_ended{this, &CGestureAggregate::OnGestureEnded};
    CIndexed m_indexed{*this};
};

} // namespace Vesk::Audio::Plugin
