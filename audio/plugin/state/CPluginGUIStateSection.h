#pragma once

#include "audio/plugin/ICustomPluginGUI.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::Plugin {

// The plug-in interface's part of the state document ("GUI") as a section the internals write
// and read like their others. On the thread that writes or reads the state.
class CPluginGUIStateSection : public Serialization::ISerializable {
public:
    explicit CPluginGUIStateSection(ICustomPluginGUI& gui) : m_gui(gui) {}

    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_gui.Serialize(stream); }
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_gui.DeSerialize(stream); }

private:
    ICustomPluginGUI& m_gui;
};

} // namespace Vesk::Audio::Plugin
