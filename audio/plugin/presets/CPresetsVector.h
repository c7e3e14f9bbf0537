#pragma once

#include <memory>
#include <vector>

#include "audio/plugin/presets/CXMLPresetFile.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::Plugin {

// A list of owned preset files seen as a vector of presets. The owner changes the list on the main
// thread only.
class CPresetsVector : public Containers::IVector<IPreset> {
public:
    using CList = std::vector<std::unique_ptr<CXMLPresetFile>>;

    int GetCount() const override { return static_cast<int>(m_list.size()); }
    const IPreset& GetAt(int index) const override { return *m_list[static_cast<std::size_t>(index)]; }
    IPreset& GetAt(int index) override { return *m_list[static_cast<std::size_t>(index)]; }

    [[nodiscard]] CList& GetList() { return m_list; }
    [[nodiscard]] const CList& GetList() const { return m_list; }
    [[nodiscard]] CXMLPresetFile& GetFile(int index) const { return *m_list[static_cast<std::size_t>(index)]; }

private:
    CList m_list;
};

} // namespace Vesk::Audio::Plugin
