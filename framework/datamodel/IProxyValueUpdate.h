#pragma once

namespace Vesk::DataModel {

// The face of every proxy whose copies are refreshed on demand: UpdateValue delivers what is
// pending on the calling thread; EnableUpdates switches refreshing and delivery off and on again
// (what is marked meanwhile is delivered after the switch comes back on).
class IProxyValueUpdate {
public:
    virtual void UpdateValue() = 0;
    virtual void EnableUpdates(bool enable) = 0;
    virtual ~IProxyValueUpdate() = default;
};

} // namespace Vesk::DataModel
