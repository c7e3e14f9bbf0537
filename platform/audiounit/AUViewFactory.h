#pragma once
// Views of hosted units. A unit names its view through kAudioUnitProperty_CocoaUI: the location
// of a view bundle and the names of view factory classes in it. Here a view factory is a function
// registered under (bundle path, class name); it makes a view for a unit at a wanted size. Views
// live in a parent view, which owns them once added. Main thread.
#include <string>

#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Platform::AU {

class IAUParentView;

class IAUView {
public:
    // The view's own size (it may change it itself).
    virtual void GetNativeSize(int32_t& width, int32_t& height) const = 0;
    // Leaves the parent, which deletes the view.
    virtual void RemoveFromSuperview() = 0;
    virtual ~IAUView() = default;
};

class IAUParentView {
public:
    // Takes the view over.
    virtual void AddSubview(IAUView* view) = 0;
    virtual void SetAutoresizesSubviews(bool resizes) = 0;
    virtual ~IAUParentView() = default;
};

using AUViewFactoryProc = IAUView* (*)(AudioUnit unit, int32_t width, int32_t height);

// Registers (or replaces) the factory class of a view bundle.
void AUViewFactoryRegister(const char* bundlePath, const char* className, AUViewFactoryProc factory);
void AUViewFactoryUnregister(const char* bundlePath, const char* className);
// The factory class of a view bundle, or null.
AUViewFactoryProc AUViewFactoryLookup(const char* bundlePath, const char* className);

} // namespace Vesk::Platform::AU
