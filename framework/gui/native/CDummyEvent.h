#pragma once
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI::Private {

// A native event with nothing behind it, for events the toolkit sends itself: both calls do
// nothing and every getter answers null or 0.
class CDummyEvent : public virtual IEvent, public INativeEvent {
public:
    INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }
    void CallSuper(Native::INativeDefaultHandler*) override {}
    void CallOn(Native::INativeDefaultHandler*) override {}
    void* GetReceiver() override { return nullptr; }
    const char* GetSelector() override { return nullptr; }
    const Native::NativeEvent* GetNSEvent() override { return nullptr; }
    void* GetArgument() override { return nullptr; }
    double GetTimestamp() override { return 0; }
};

} // namespace Vesk::GUI::Private
