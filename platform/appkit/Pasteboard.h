#pragma once
// An in-process pasteboard: typed byte blobs under type identifiers, in the
// order the types were declared, with a change count. Stands in for the
// system pasteboard until the X11 selection comes with the GUI.
#include "platform/corefoundation/CFBase.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Platform::AppKit {

class CPasteboard;

// Writes the data of a type into a pasteboard when someone first reads it (data on demand).
class IPasteboardDataProvider {
public:
    // Called without the pasteboard's lock held, on the reading thread: stores the type's data
    // with SetData (or leaves it empty).
    virtual void ProvidePasteboardData(CPasteboard& pasteboard, const std::string& type) = 0;
    virtual ~IPasteboardDataProvider() = default;
};

// Every method takes the pasteboard's lock, so any thread may call it.
class CPasteboard final : public CF::CFObject {
public:
    // The process-wide general pasteboard (never destroyed; Retain/Release on it are harmless).
    // Any thread.
    static CPasteboard* General();

    // Removes every type and its data; returns the new change count.
    // Any thread.
    long ClearContents();
    // Declares the type when absent (its data starts empty); true.
    // Any thread.
    bool AddType(const std::string& type);
    // Stores the bytes under a declared type; false when the type is not declared.
    // Any thread.
    bool SetData(const std::string& type, const void* bytes, size_t length);
    // Any thread.
    bool HasType(const std::string& type) const;
    // False when the type is not declared.
    // Any thread.
    bool GetData(const std::string& type, std::vector<uint8_t>& bytes) const;
    // Any thread.
    std::vector<std::string> GetTypes() const;
    // Any thread.
    long GetChangeCount() const;
    // Declares the types, whose data the provider (not owned) writes when each is first read;
    // replaces an earlier provider. Null forgets the provider: types not read yet stay empty.
    // The provider must outlive its registration (ClearContents and null end it).
    // Any thread.
    void SetDataProvider(IPasteboardDataProvider* provider, const std::vector<std::string>& types);

private:
    mutable std::mutex fLock;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> fItems;
    IPasteboardDataProvider* fProvider = nullptr;
    // Types whose data the provider has not written yet.
    mutable std::vector<std::string> fPending;
    long fChangeCount = 0;
};

// The dynamic type identifier made for a legacy pasteboard type name:
// "dyn.a" followed by the name's bytes in lower-case hex. Null-safe: "" for null.
std::string CreateDynamicTypeForPboardType(const char* name);
// The legacy name behind such an identifier; false for any other text.
bool CopyPboardTypeOfDynamicType(const char* type, std::string& name);

} // namespace Vesk::Platform::AppKit
