#pragma once

namespace Vesk::Platform::Aax {

// The host's services a plug-in may report to. Any thread.
class IAaxHostServices {
public:
    // A failed check: the source unit, its line and the condition's text.
    virtual void HandleAssertFailure(const char* source, int line, const char* text) = 0;
    virtual ~IAaxHostServices() = default;
};

} // namespace Vesk::Platform::Aax
