#include "framework/appengine/actions/ObjectExportDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IFileLoader.h"
#include "framework/datamodel/IFileSaver.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::AppEngine {

namespace {

constexpr mode_t kFileMode = 0644;

// The context of both routines; null when there is nothing to say.
std::unique_ptr<Containers::CNamedAttributes> BuildContext(const char* applicativeContext,
                                                           const Containers::IConstNamedAttributes* extraContext)
{
    const bool hasContext = applicativeContext != nullptr && applicativeContext[0] != '\0';
    if (!hasContext && extraContext == nullptr)
        return nullptr;
    auto context = std::make_unique<Containers::CNamedAttributes>();
    if (extraContext != nullptr)
        *context = *extraContext;
    if (hasContext)
        context->SetValue("ApplicativeContext", applicativeContext);
    return context;
}

// Creates the file with mode 0644 when it is missing, so that the save that follows (which
// keeps an existing file's mode) never leaves a more open file.
bool PrepareFile(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && (status.st_mode & 07777) != kFileMode)
        (void)::fchmod(fd, kFileMode);
    ::close(fd);
    return regular;
}

bool ReadText(const Serialization::IReadDataStream& stream, const char* name, std::string& out)
{
    if (!stream.HasValue(name))
        return false;
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return false;
    out = text != nullptr ? text : "";
    delete[] text;
    return true;
}

bool IsAccepted(const Serialization::IReadDataStream& document, const Runtime::IDynamicObject& object,
                const char* applicativeType)
{
    bool accepted = true;
    std::string documentType;
    if (ReadText(document, kApplicativeTypeKey, documentType))
        accepted = applicativeType == nullptr || applicativeType[0] == '\0' || documentType == applicativeType;
    std::string dataType;
    const char* objectType = DataModel::Objects::GetObjectTypeId(object);
    if (objectType != nullptr && ReadText(document, kDataTypeKey, dataType))
        accepted = dataType == objectType;
    return accepted;
}

} // namespace

bool SaveObjectToFile(const Runtime::IDynamicObject& object, const char* path, const char* applicativeType,
                      const char* applicativeContext, const Containers::IConstNamedAttributes* extraContext)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    auto* saver = static_cast<DataModel::IFileSaver*>(
        const_cast<Runtime::IDynamicObject&>(object).GetMember(Runtime::TTypeInfo<DataModel::IFileSaver>::Id()));
    if (saver != nullptr && PrepareFile(path) && saver->Save(path))
        return true;

    Serialization::CXmlDataObject document(kExportRoot);
    const std::unique_ptr<Containers::CNamedAttributes> context = BuildContext(applicativeContext, extraContext);
    if (applicativeContext != nullptr && applicativeContext[0] != '\0')
        document.SetContext(context.get());
    bool written = document.WriteString(kApplicativeTypeKey, applicativeType != nullptr ? applicativeType : "");
    if (const char* dataType = DataModel::Objects::GetObjectTypeId(object))
        written = document.WriteString(kDataTypeKey, dataType) && written;
    // A value that the policy leaves out of this context counts as written, without "content".
    written = written && DataModel::Objects::WriteObjectValue(document, kContentKey, object,
                                                              &DataModel::CDataModelPersistencyPolicy::GetInstance());
    return written && PrepareFile(path) && document.SaveToFile(path);
}

bool LoadObjectFromFile(Runtime::IDynamicObject& object, const char* path, const char* applicativeType,
                        const char* applicativeContext, const Containers::IConstNamedAttributes* extraContext)
{
    if (path == nullptr)
        return false;
    if (applicativeType != nullptr && std::string(applicativeType) == kFilePathApplicativeType) {
        if (auto* string =
                static_cast<DataModel::ICaptureString*>(object.GetMember(Runtime::TTypeInfo<DataModel::ICaptureString>::Id()))) {
            string->SetValue(path);
            return true;
        }
    }
    auto* loader = static_cast<DataModel::IFileLoader*>(object.GetMember(Runtime::TTypeInfo<DataModel::IFileLoader>::Id()));
    if (loader != nullptr && loader->Load(path))
        return true;

    Serialization::CXmlDataObject document(kExportRoot);
    const std::unique_ptr<Containers::CNamedAttributes> context = BuildContext(applicativeContext, extraContext);
    document.SetContext(context.get());
    if (!document.LoadFromFile(path) || !IsAccepted(document, object, applicativeType))
        return false;
    return DataModel::Objects::ReadObjectValue(document, kContentKey, object,
                                               &DataModel::CDataModelPersistencyPolicy::GetInstance());
}

} // namespace Vesk::AppEngine
