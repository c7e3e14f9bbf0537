#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away. Tests build their file trees inside it.
#include <string>

namespace Vesk::TestSupport {

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder's absolute path, without a trailing '/'.
    const std::string& GetPath() const { return m_path; }
    // GetPath() + "/" + relative.
    std::string Sub(const std::string& relative) const;
    // Creates a file (and its missing folders) holding the given text.
    void WriteFile(const std::string& relative, const std::string& text = std::string()) const;
    // Creates a folder and its missing parents.
    void MakeFolder(const std::string& relative) const;
    // The whole content of a file, "" when it cannot be read.
    static std::string ReadFile(const std::string& path);

private:
    std::string m_path;
};

} // namespace Vesk::TestSupport
