#pragma once
// Shared libraries that a plug-in module loads at the first call into one of them instead of with
// the module itself: the drawing stack, say, which an instance whose editor never opens does not
// use. The build generates, for each such group, a stub for every function the libraries export
// (a jump through a slot of the group's table) and the group's tables; a slot first points at the
// group's resolver, which loads the libraries, looks the function up, stores it in the slot and
// jumps there. Callers see the libraries' own functions.

#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Vesk::System {

class CDeferredLibraryGroup {
public:
    // label names the group in failures; libraries are sonames, in the order symbols are looked
    // for; libraryOfSymbol[i] is the index in libraries of the one that exports symbols[i]; slots
    // are the stubs' jump slots, one per symbol. All of them outlive the group. With
    // resolveAllOnLoad, loading fills every slot at once (a symbol missing then fails the load), so
    // that no later first call of a function looks it up: for libraries whose functions are
    // called on the audio thread once the set-up has loaded them.
    CDeferredLibraryGroup(const char* label, std::span<const char* const> libraries, std::span<const char* const> symbols,
                          std::span<const unsigned char> libraryOfSymbol, void** slots, bool resolveAllOnLoad = false);
    ~CDeferredLibraryGroup() = default;
    CDeferredLibraryGroup(const CDeferredLibraryGroup&) = delete;
    CDeferredLibraryGroup& operator=(const CDeferredLibraryGroup&) = delete;

    // Loads the group's libraries once (they stay loaded until the process ends) and tells whether
    // all of them could be; a failure is written to standard error once. Any thread.
    [[nodiscard]] bool Load();
    // Why Load failed (empty when it did not, or before it ran). Any thread, after Load.
    [[nodiscard]] std::string GetFailure() const;
    // The address of symbol index, stored in its slot so that later calls go straight there. A
    // stub's first call lands here: a group that cannot be loaded or a symbol that is not there
    // ends the process with the reason on standard error, since the call cannot be made. Any thread.
    void* Resolve(std::size_t index);

private:
    void LoadOnce();
    void* LookUp(std::size_t index) const;
    // The failure for a symbol its library lacks.
    std::string Missing(std::size_t index) const;
    // Fills every slot, or none when a symbol is missing (the failure says which).
    void ResolveAll();

    const char* m_label;
    std::span<const char* const> m_libraries;
    std::span<const char* const> m_symbols;
    std::span<const unsigned char> m_libraryOfSymbol;
    void** m_slots;
    bool m_resolveAllOnLoad;
    std::once_flag m_loaded;
    std::vector<void*> m_handles;
    std::string m_failure;
};

} // namespace Vesk::System
