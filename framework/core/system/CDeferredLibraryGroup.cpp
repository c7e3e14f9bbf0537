/*
 * Opens a group of shared libraries at the first Load or Resolve and writes function addresses
 * into the stubs' jump slots. Callers go through one once_flag, so m_handles and m_failure are
 * written by a single thread and only read afterwards. Load reports a failure as false, while
 * Resolve, which starts with Load, ends the process on one.
 */
#include "framework/core/system/CDeferredLibraryGroup.h"

#include <dlfcn.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace Vesk::System {

namespace {

[[noreturn]] void Fail(const char* label, const std::string& reason)
{
    std::fprintf(stderr, "Lumbra: the %s libraries cannot be used: %s\n", label, reason.c_str());
    std::abort();
}

} // namespace

CDeferredLibraryGroup::CDeferredLibraryGroup(const char* label, std::span<const char* const> libraries,
                                             std::span<const char* const> symbols, std::span<const unsigned char> libraryOfSymbol,
                                             void** slots, bool resolveAllOnLoad)
    : m_label(label), m_libraries(libraries), m_symbols(symbols), m_libraryOfSymbol(libraryOfSymbol), m_slots(slots),
      m_resolveAllOnLoad(resolveAllOnLoad)
{
    assert(symbols.size() == libraryOfSymbol.size());
}

bool CDeferredLibraryGroup::Load()
{
    // Concurrent callers block here until LoadOnce has finished and then see its writes, so
    // m_failure can be read without a lock.
    std::call_once(m_loaded, [this] { LoadOnce(); });
    return m_failure.empty();
}

std::string CDeferredLibraryGroup::GetFailure() const
{
    return m_failure;
}

void CDeferredLibraryGroup::LoadOnce()
{
    // Local: the libraries answer our stubs, not the host's own look-ups.
    for (const char* soname : m_libraries) {
        void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears the message it returns, so it is called once and the result kept.
            const char* reason = ::dlerror();
            m_failure = reason != nullptr ? reason : std::string(soname) + " cannot be loaded";
            break;
        }
        // Handles follow the order of m_libraries, so one index serves both. After a failed dlopen
        // the vector stays shorter, and no symbol is looked up.
        m_handles.push_back(handle);
    }
    if (m_failure.empty() && m_resolveAllOnLoad)
        ResolveAll();
    if (!m_failure.empty())
        std::fprintf(stderr, "Lumbra: the %s libraries cannot be loaded: %s\n", m_label, m_failure.c_str());
}

void* CDeferredLibraryGroup::LookUp(std::size_t index) const
{
    return ::dlsym(m_handles[m_libraryOfSymbol[index]], m_symbols[index]);
}

std::string CDeferredLibraryGroup::Missing(std::size_t index) const
{
    return std::string(m_symbols[index]) + " is not in " + m_libraries[m_libraryOfSymbol[index]];
}

void CDeferredLibraryGroup::ResolveAll()
{
    // Addresses are collected first and published in a second pass: a symbol missing at index 2
    // leaves slots 0 and 1 as they were.
    std::vector<void*> addresses(m_symbols.size());
    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        addresses[i] = LookUp(i);
        if (addresses[i] == nullptr) {
            m_failure = Missing(i);
            return;
        }
    }
    for (std::size_t i = 0; i < m_symbols.size(); ++i)
        __atomic_store_n(&m_slots[i], addresses[i], __ATOMIC_RELEASE);
}

void* CDeferredLibraryGroup::Resolve(std::size_t index)
{
    assert(index < m_symbols.size());
    if (!Load())
        Fail(m_label, m_failure);
    // Two threads may get here for the same index; both find the same address, so the second store
    // changes nothing.
    void* address = LookUp(index);
    if (address == nullptr)
        Fail(m_label, Missing(index));
    // A plain aligned store: a stub on another thread reads either this or the resolver's address.
    __atomic_store_n(&m_slots[index], address, __ATOMIC_RELEASE);
    return address;
}

} // namespace Vesk::System
