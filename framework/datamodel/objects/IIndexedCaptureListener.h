#pragma once

namespace Vesk::DataModel::Objects {

// Told of the captures (gestures) and value changes of the capture objects of a collection, by
// their index in it: one listener for the whole collection, where a listener on every object's
// events would cost an entry and a command per object. See CIndexedCaptureNotices.
class IIndexedCaptureListener {
public:
    virtual ~IIndexedCaptureListener() = default;

    // The capturing thread (any thread), under the notices' lock.
    virtual void OnCaptureBegun(int index) = 0;
    virtual void OnCaptureEnded(int index) = 0;
    // Nothing unless overridden: the listeners that want the values.
    virtual void OnValueChanged(int /*index*/) {}
};

} // namespace Vesk::DataModel::Objects
