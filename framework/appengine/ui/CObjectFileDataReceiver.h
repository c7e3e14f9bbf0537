#pragma once
// Takes a file dropped on a skin widget: loads it into one model object (with the skin asleep
// while the object changes) and writes the file's path and name into two optional strings.
// Accepted files: any when the file types are empty or "*.*", else those whose "*" + extension is
// one whole item of the ","-separated patterns (exact case). With root folders, the path string
// receives the path relative to the first root that holds the file (the full path otherwise); the
// file is always loaded from where it is, never from the relative form. Owned by the skin model.
// Main thread.
#include <string>
#include <vector>

#include "framework/appengine/actions/CObjectFileLoader.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/input/IClipboardDataReceiver.h"

namespace Vesk::AppEngine {

class CObjectFileDataReceiver : public GUI::IClipboardDataReceiver {
public:
    // rootFolders: ","-separated; each is normalised, empty ones are dropped.
    CObjectFileDataReceiver(Runtime::IDynamicObject* target, const char* applicativeType, DataModel::ICaptureParam* alive,
                            std::string fileTypes, const char* rootFolders, DataModel::ICaptureString* pathString,
                            DataModel::ICaptureString* nameString);

    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateTypesIterator() override;
    [[nodiscard]] bool CanReceive(System::IClipboard& clipboard) override;
    bool Receive(System::IClipboard& clipboard) override;
    [[nodiscard]] bool AcceptsFile(const char* path) const;
    // The path relative to the first root folder that holds it, else the path itself.
    [[nodiscard]] std::string PathForString(const char* path) const;

private:
    GUIActions::CObjectFileLoader m_loader;
    std::string m_fileTypes;
    std::vector<std::string> m_roots;
    DataModel::ICaptureString* m_pathString;
    DataModel::ICaptureString* m_nameString;
};

} // namespace Vesk::AppEngine
