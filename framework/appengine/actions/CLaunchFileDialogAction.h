#pragma once
// "DisplayFileOpenDialog" and "DisplayFileSaveDialog": ask the user for a file, starting where the
// skin's path string (relative to its root folders), its default path or its first root points,
// and store the answer: the path (relative to the root that holds it), the root's index, the file
// name and a success flag. Main thread.

#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/dialogs/CFileDialog.h"

namespace Vesk::AppEngine::GUIActions {

class CLaunchFileDialogAction : public CBaseCustomAction {
public:
    CLaunchFileDialogAction(std::string filePathStringId, std::string fileTypes);
    // The attributes other than the path string and the file types.
    void Configure(const Containers::IConstNamedAttributes& attributes);

    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

protected:
    // The shared steps with the dialog that the variant made and configured.
    void RunDialog(GUI::Dialogs::CFileDialog& dialog, bool saveDialog);

private:
    // Where the dialog starts; writes its default path or folder.
    void PlaceDialog(GUI::Dialogs::CFileDialog& dialog, bool saveDialog, int preferredRoot, const std::string& fileName) const;
    void StoreChoice(const char* chosen);

    bool m_openBundles = true;
    std::string m_title;
    System::CRootPathList m_roots;
    std::string m_defaultPath;
    std::string m_fileNameStringId;
    std::string m_resultParamId;
    std::string m_rootIndexParamId;
    DataModel::ICaptureString* m_filePathString = nullptr;
    DataModel::ICaptureString* m_fileNameString = nullptr;
    DataModel::ICaptureParam* m_resultParam = nullptr;
    DataModel::ICaptureParam* m_rootIndexParam = nullptr;
    std::string m_filePathStringId;

protected:
    std::string m_fileTypes;
};

class CLaunchFileOpenDialogAction : public CLaunchFileDialogAction {
public:
    using CLaunchFileDialogAction::CLaunchFileDialogAction;
    void Execute() override;
};

class CLaunchFileSaveDialogAction : public CLaunchFileDialogAction {
public:
    using CLaunchFileDialogAction::CLaunchFileDialogAction;
    // Takes the default extension from the file types first.
    bool Connect(IAppModelConnect& model) override;
    void Execute() override;

private:
    std::string m_defaultExtension;
};

class CLaunchFileDialogActionFactory : public CBaseCustomActionFactory {
public:
    [[nodiscard]] CLaunchFileDialogAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;

protected:
    [[nodiscard]] virtual CLaunchFileDialogAction* CreateDialogAction(std::string filePathStringId, std::string fileTypes) = 0;
};

class CLaunchFileOpenDialogActionFactory : public CLaunchFileDialogActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new CLaunchFileOpenDialogActionFactory; }

protected:
    CLaunchFileDialogAction* CreateDialogAction(std::string filePathStringId, std::string fileTypes) override
    {
        return new CLaunchFileOpenDialogAction(std::move(filePathStringId), std::move(fileTypes));
    }
};

class CLaunchFileSaveDialogActionFactory : public CLaunchFileDialogActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new CLaunchFileSaveDialogActionFactory; }

protected:
    CLaunchFileDialogAction* CreateDialogAction(std::string filePathStringId, std::string fileTypes) override
    {
        return new CLaunchFileSaveDialogAction(std::move(filePathStringId), std::move(fileTypes));
    }
};

} // namespace Vesk::AppEngine::GUIActions
