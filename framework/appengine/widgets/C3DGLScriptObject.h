#pragma once
// A 3D object drawn by a script: its render command (not owned: the skin model owns it) runs in
// the object's frame each time the view draws. Disconnecting (the skin unloading its scripts)
// forgets the command, after which the object draws nothing. Main thread.
#include "framework/appengine/widgets/C3DObjectGL.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::DataModel::GUIWidgets {

class C3DGLScriptObject : public C3DObjectGL, public virtual Core::IDisconnect {
public:
    // command may be null (nothing to draw).
    explicit C3DGLScriptObject(Core::ICommand* command) : m_command(command) {}

    void DrawObject() override
    {
        if (m_command != nullptr)
            m_command->Execute();
    }
    void Disconnect() override { m_command = nullptr; }
    // The view draws again, and the script runs again.
    void Redraw() { Invalidate(); }

private:
    Core::ICommand* m_command;
};

} // namespace Vesk::DataModel::GUIWidgets
