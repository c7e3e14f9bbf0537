/*
 * Checks that CCapture raises its begin and end events only on a real change of state, and only
 * after the flag has changed. The observer asks the capture for its state inside each callback and
 * logs the answer as a sign.
 */
#include "framework/core/core/CCapture.h"

#include "framework/core/events/TCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace Vesk::Core {
namespace {

struct CObserver {
    void Began() { log += capture->IsCapturing() ? "B+" : "B-"; }
    void Ended() { log += capture->IsCapturing() ? "E+" : "E-"; }
    ICapture* capture = nullptr;
    std::string log;
};

TEST(CCapture, EachStateChangeNotifiesOnceAfterTheFlag)
{
    CCapture capture;
    CObserver observer;
    observer.capture = &capture;
    TCommand<CObserver> began(&observer, &CObserver::Began);
    TCommand<CObserver> ended(&observer, &CObserver::Ended);
    capture.GetBeginCaptureEventProvider().AddListenerRef(began);
    capture.GetEndCaptureEventProvider().AddListenerRef(ended);

    EXPECT_FALSE(capture.IsCapturing());
    capture.EndCapture(); // not capturing: nothing
    capture.BeginCapture();
    capture.BeginCapture(); // already capturing: nothing
    EXPECT_TRUE(capture.IsCapturing());
    capture.EndCapture();
    capture.EndCapture();
    // Four effective or repeated calls leave two entries: capturing already at begin, no longer
    // capturing at end.
    EXPECT_EQ(observer.log, "B+E-");
}

} // namespace
} // namespace Vesk::Core
