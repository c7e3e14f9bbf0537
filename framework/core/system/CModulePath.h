#pragma once
// The file of a loaded image (the executable or a shared object), found from
// an address inside it: always its whole path, also for an image loaded by a relative path.

namespace Vesk::System {

class CModulePath {
public:
    // The image that holds the given function; this code's own image for null.
    explicit CModulePath(const void* function);
    // The main executable.
    CModulePath();
    ~CModulePath();

    CModulePath(const CModulePath&) = delete;
    CModulePath& operator=(const CModulePath&) = delete;

    // "" when there is no path.
    const char* GetPath() const;
    // The part after the last '/' (the whole path when it has none); "" when there is no path.
    const char* GetFileName() const;
    const void* GetBaseAddress() const { return m_baseAddress; }

private:
    void InitFromAddress(const void* address);

    const void* m_baseAddress = nullptr;
    char* m_path = nullptr; // array-new
};

} // namespace Vesk::System
