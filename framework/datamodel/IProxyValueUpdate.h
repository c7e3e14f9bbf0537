#pragma once

namespace Vesk::DataModel {

// The face of every proxy whose copies are refreshed on demand: UpdateValue delivers what is
// pending on the calling thread; EnableUpdates switches refreshing and delivery off and on again
// (what is marked meanwhile is delivered after the switch comes back on).
class IProxyValueUpdate {
public:
    // Any thread. Takes the proxy's lock; the listeners run on the calling thread, so the proxy's
    // own thread (or its timer's) is the one that calls it.
    virtual void UpdateValue() = 0;
    // Any thread. Takes the proxy's lock.
    virtual void EnableUpdates(bool enable) = 0;
    virtual ~IProxyValueUpdate() = default;
};

} // namespace Vesk::DataModel
