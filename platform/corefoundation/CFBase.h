#pragma once
// Minimal reference-counted object model standing in for the handful of
// CoreFoundation calls the framework makes. Objects start with one reference;
// the last Release deletes them.
#include <atomic>

namespace Vesk::Platform::CF {

class CFObject {
public:
    CFObject() = default;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;
    virtual ~CFObject() = default;

    void RetainRef() { fCount.fetch_add(1, std::memory_order_acq_rel); }
    // Returns the count after the release.
    long ReleaseRef() { return fCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    long GetCount() const { return fCount.load(std::memory_order_acquire); }
    // Drops one reference and deletes the object when it was the last one.
    virtual void ReleaseObject()
    {
        if (ReleaseRef() == 0)
            delete this;
    }

private:
    std::atomic<long> fCount{1};
};

using CFTypeRef = CFObject*;

// Adds one reference; returns the object (null for null).
CFTypeRef Retain(CFTypeRef object);
// Drops one reference; nothing for null. Some objects (bundles) do extra work
// when their last reference goes.
void Release(CFTypeRef object);
// 0 for null.
long GetRetainCount(CFTypeRef object);

} // namespace Vesk::Platform::CF
