#pragma once

#include "framework/core/core/IDestroy.h"

namespace Vesk::CoreUtilities {

// Makes any object destroyable through IDestroy: destroying the adapter deletes the held object
// (through its virtual destructor when it has one). A null pointer is allowed.
template <class T>
class TDestroyAdapter : public Core::IDestroy {
public:
    explicit TDestroyAdapter(T* object) : m_object(object) {}
    TDestroyAdapter(TDestroyAdapter const&) = delete;
    TDestroyAdapter& operator=(TDestroyAdapter const&) = delete;
    ~TDestroyAdapter() override { delete m_object; }

    T* Get() const { return m_object; }

private:
    T* m_object;
};

} // namespace Vesk::CoreUtilities
