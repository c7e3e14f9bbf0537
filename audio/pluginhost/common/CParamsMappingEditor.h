#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Core {
class ICapture;
}
namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class CMappedParameter;
class CParamLearner;
class CParamsMappingTable;

// The model objects of a load-plug-in action that the mapping works on, as bound at Connect; any
// of them may be null, and the lists may hold null entries. None is owned.
struct SParamsMappingObjects {
    DataModel::ICaptureCustomProperty* mapping = nullptr;
    // Mapped control k, its name string k and its enabled parameter k (1 while it drives a
    // parameter of this slot).
    std::vector<DataModel::ICaptureParam*> controls;
    std::vector<DataModel::ICaptureString*> names;
    std::vector<DataModel::ICaptureParam*> enabled;
    DataModel::ICaptureString* message = nullptr;
    // The undo capture a learnt assignment is recorded in.
    Core::ICapture* undo = nullptr;
    // The slot's plug-in mapping index: table entries of this slot carry it.
    int32_t mappingIndex = -1;
    // The model's thread invoker: listeners post there, and their deletion is posted there.
    System::IThreadInvoker* invoker = nullptr;
};

// A slot's side of the parameter mapping: editing the mapping table (assign a hosted parameter
// to the first free mapped control, unassign it, map all, reset), the way back from the mapped
// hosted parameters to their controls, and learn mode. Every change of the table is one undoable
// set of a copy on the mapping property. The owner calls RebuildMappedParameters after each
// change of the mapping property and SetPluginParams when the plug-in changes. Main thread.
class CParamsMappingEditor {
public:
    static constexpr const char* kLearnFailedText = "Mapping failed: no control available.";
    static constexpr const char* kNotEnoughControlsText = "Not enough controls for all parameters.";

    explicit CParamsMappingEditor(SParamsMappingObjects objects);
    ~CParamsMappingEditor();
    CParamsMappingEditor(const CParamsMappingEditor&) = delete;
    CParamsMappingEditor& operator=(const CParamsMappingEditor&) = delete;

    // The loaded plug-in's parameters (empty: none is loaded). Ends learn mode and rebuilds the
    // mapped parameters.
    void SetPluginParams(std::vector<DataModel::ICaptureParam*> params);

    // In the table: unassigns hosted parameter k of this slot wherever it is mapped, else assigns
    // it to the first free mapped control (growing the table by one slot when it has no empty
    // one) and moves that control to the parameter's position; k = -1 removes every entry of this
    // slot. False when no mapped control is free.
    bool ToggleParamMapping(CParamsMappingTable& table, int32_t k);
    // The same on the mapping property, as one undoable change; false without a mapping property.
    bool ApplyParamMapping(int32_t k);
    // "Map All Params": unassigns this slot's parameters, then assigns them in order while
    // controls are free, and stores the table either way. False when not all could be mapped: the
    // message string then says so; without one, the caller shows its caution box.
    bool MapAllParams();
    // The learn step for hosted parameter i, inside the undo capture; true when it was assigned.
    // A failure sets the message string.
    bool LearnParameter(int32_t i);

    // "Learn Mode (On)" / "Learn Mode (Off)": learners exist only while it is on and a plug-in is
    // loaded; each is armed while its parameter is not mapped for this slot.
    void ToggleLearnMode();
    [[nodiscard]] bool IsLearnMode() const { return m_learnMode; }

    // A mapped parameter for every entry of this slot that names a parameter of the plug-in and
    // whose mapped control is bound (its learner disarmed, its enabled parameter set, its name
    // string given the parameter's name while it drives that one alone and holds its default);
    // the previous ones are dropped first.
    void RebuildMappedParameters();
    // Drops them, arms every learner and clears the enabled parameters of the empty slots (those
    // of other slots may belong to another insert).
    void DropMappedParameters();

    [[nodiscard]] size_t GetMappedParametersCount() const { return m_mapped.size(); }
    [[nodiscard]] const CParamLearner* GetLearner(size_t index) const;

private:
    // The mapping property's table, or null when it holds none.
    const CParamsMappingTable* CurrentTable() const;
    bool IsMappedHere(int32_t paramIndex) const;
    void ResetName(size_t slot);
    void ShowMapped(size_t slot, const DataModel::ICaptureParam& parameter);
    void ClearEnabledOfEmptySlots();
    void SetMessage(const char* text);
    void MoveControlToParameter(size_t control, int32_t k);
    void CreateLearners();
    void DeleteLearners();
    // Detaches the listener and deletes it once the commands it posted have run.
    template <class T>
    void Retire(std::unique_ptr<T> listener);

    SParamsMappingObjects m_objects;
    std::vector<DataModel::ICaptureParam*> m_params;
    std::vector<std::unique_ptr<CMappedParameter>> m_mapped;
    std::vector<std::unique_ptr<CParamLearner>> m_learners;
    bool m_learnMode = false;
};

} // namespace Vesk::Audio::PluginHost
