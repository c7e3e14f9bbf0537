#pragma once
#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/math/IFunction.h"

namespace Vesk::Math {

// A curve that shares one function object among proxies on different threads: clones share the
// item (one atomic increment, the function is not copied) and the last release deletes it. A filter
// publishes a newly computed curve by building a proxy and handing clones to other threads.
// One proxy object is not itself protected: do not read into it while another thread evaluates,
// clones or destroys that same proxy.
class CFunctionMTRefCountProxy : public virtual IFunction {
public:
    using CItem = Core::MTRefCountItem<const IFunction&, Core::OwnedPtr<IFunction>>;

    static constexpr const char* ClassId = "{3E3CADA2-B8CD-4360-AF31-5DD582AC4DF4}";
    static inline bool Registered = false;

    // Takes ownership of the function; null gives a proxy without item (it evaluates to 0).
    explicit CFunctionMTRefCountProxy(IFunction* function = nullptr);
    CFunctionMTRefCountProxy(const CFunctionMTRefCountProxy&) = delete;
    CFunctionMTRefCountProxy& operator=(const CFunctionMTRefCountProxy&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CFunctionMTRefCountProxy() override;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override { return m_function != nullptr ? m_function->Evaluate(x) : 0.0; }
    IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The shared function, or null without item.
    const IFunction* GetFunction() const { return m_function; }
    // The number of proxies sharing the item (0 without item).
    int GetShareCount() const { return m_item != nullptr ? m_item->GetCount() : 0; }

private:
    explicit CFunctionMTRefCountProxy(CItem* item);
    void Replace(IFunction* function);

    CItem* m_item = nullptr;
    // The item's function, kept beside it so that evaluation is a single indirect call.
    const IFunction* m_function = nullptr;
};

} // namespace Vesk::Math
