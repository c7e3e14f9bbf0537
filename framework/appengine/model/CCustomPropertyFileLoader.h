#pragma once

#include <memory>
#include <string>

#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IFileLoader.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"
#include "framework/datamodel/objects/ICustomPropertyInit.h"

namespace Vesk::AppEngine {

// The file loader of a writable custom property: reads a file through the loader its metadata
// factory makes for the file's extension ("wav_file_loader" for a.WAV, declared in any case),
// or else through "ANY_file_loader", prepares the new value with the property's init and sets
// it. A value that finishes loading later reaches the property on the context's invoker; only
// the latest loaded value's completion does. Main thread (the property's thread).
class CCustomPropertyFileLoader : public DataModel::IFileLoader {
public:
    // The property is not owned and must outlive the loader. The context's init factory gives the
    // loader its own init (none without a factory); its invoker receives delayed completions; its
    // files folder is the loader's folder.
    CCustomPropertyFileLoader(const CModelObjectBuildContext& context, DataModel::ICaptureCustomProperty& property);
    ~CCustomPropertyFileLoader() override;
    CCustomPropertyFileLoader(const CCustomPropertyFileLoader&) = delete;
    CCustomPropertyFileLoader& operator=(const CCustomPropertyFileLoader&) = delete;

    // Paths may come from outside input (a state, a preset, a script): once a folder is set,
    // Load accepts only files inside it (a relative path is taken inside it; "..", absolute
    // paths elsewhere and links leading out are refused). Empty: paths are used as given.
    // Replaces the folder of the build context.
    void SetFolder(const char* folder);

    // True when a value was loaded and set. False, changing nothing, when the property has no
    // metadata factory, the path no extension of at least one character, the path lies outside
    // the folder, or no loader exists; false too when the loader gives no value (the init has
    // then still run).
    [[nodiscard]] bool Load(const char* path) override;

    // The completion handler of delayed values (its loaded event fires after each completion).
    [[nodiscard]] DataModel::Objects::CCustomPropertyDelayLoadHandler& GetDelayLoadHandler() { return m_handler; }

private:
    [[nodiscard]] bool ResolvePath(const char* path, std::string& out) const;
    void SetLoadedValue(DataModel::Objects::IDynamicPropertyValue* value);

    DataModel::ICaptureCustomProperty* m_property;
    std::unique_ptr<DataModel::Objects::ICustomPropertyInit> m_init;
    DataModel::Objects::CCustomPropertyDelayLoadHandler m_handler;
    std::string m_folder;
};

} // namespace Vesk::AppEngine
