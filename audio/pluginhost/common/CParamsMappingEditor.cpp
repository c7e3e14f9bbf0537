/*
 * Edits the table that maps hosted parameters to controls and keeps the listeners in step with it.
 * A change runs ToggleParamMapping on a copy of the table, which is then set on the mapping
 * property inside a capture; the listeners change only when RebuildMappedParameters reads the
 * table again. Learners call back into LearnParameter, and their place in the list equals the
 * parameter's index. Listeners are retired rather than deleted directly, because their commands
 * may still be waiting at the invoker.
 */
#include "audio/pluginhost/common/CParamsMappingEditor.h"

#include <string>

#include "audio/pluginhost/common/CMappedParameter.h"
#include "audio/pluginhost/common/CParamLearner.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/RetireListener.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"

namespace Vesk::Audio::PluginHost {

namespace {

template <class Object>
Object* At(const std::vector<Object*>& list, size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

void SetInOwnCapture(DataModel::ICaptureString& string, const char* text)
{
    string.BeginCapture();
    string.SetValue(text);
    string.EndCapture();
}

void SetInOwnCapture(DataModel::ICaptureParam& param, double value)
{
    // An unchanged value opens no capture, so repeated rebuilds do not set the enabled parameters
    // again.
    if (param.GetValue() == value)
        return;
    param.BeginCapture();
    param.SetValue(value);
    param.EndCapture();
}

} // namespace

CParamsMappingEditor::CParamsMappingEditor(SParamsMappingObjects objects) : m_objects(std::move(objects)) {}

CParamsMappingEditor::~CParamsMappingEditor()
{
    // Learners go first: each holds a reference to this editor, and DropMappedParameters would arm
    // any that were left.
    DeleteLearners();
    DropMappedParameters();
}

template <class T>
void CParamsMappingEditor::Retire(std::unique_ptr<T> listener)
{
    listener->Detach();
    RetireListener(std::move(listener), m_objects.invoker);
}

const CParamsMappingTable* CParamsMappingEditor::CurrentTable() const
{
    if (m_objects.mapping == nullptr)
        return nullptr;
    return static_cast<const CParamsMappingTable*>(
        m_objects.mapping->GetValue().QueryInterfaceConst(CParamsMappingTable::ClassId));
}

// Entries with another mapping index do not count: parameter 3 of another plug-in leaves parameter
// 3 here unmapped.
bool CParamsMappingEditor::IsMappedHere(int32_t paramIndex) const
{
    const CParamsMappingTable* table = CurrentTable();
    for (int s = 0; table != nullptr && s < table->GetSlotCount(); ++s)
        for (int e = 0; e < table->GetSlot(s).GetCount(); ++e)
            if (table->GetSlot(s)[e].pluginPropIndex == m_objects.mappingIndex && table->GetSlot(s)[e].paramIndex == paramIndex)
                return true;
    return false;
}

void CParamsMappingEditor::ResetName(size_t slot)
{
    if (DataModel::ICaptureString* name = At(m_objects.names, slot))
        SetInOwnCapture(*name, name->GetInfo().GetDefault());
}

void CParamsMappingEditor::ShowMapped(size_t slot, const DataModel::ICaptureParam& parameter)
{
    const CParamsMappingTable* table = CurrentTable();
    DataModel::ICaptureString* name = At(m_objects.names, slot);
    if (name != nullptr && table != nullptr && table->GetSlot(static_cast<int>(slot)).GetCount() == 1) {
        const char* current = name->GetValue();
        const char* fallback = name->GetInfo().GetDefault();
        const char* text = parameter.GetInfo().GetName();
        // Only a name still at its default is replaced, so one that was edited survives a rebuild;
        // null and empty text compare as equal.
        if (std::string(current != nullptr ? current : "") == (fallback != nullptr ? fallback : ""))
            SetInOwnCapture(*name, text != nullptr ? text : "");
    }
    if (DataModel::ICaptureParam* enabled = At(m_objects.enabled, slot))
        SetInOwnCapture(*enabled, 1.0);
}

void CParamsMappingEditor::ClearEnabledOfEmptySlots()
{
    if (m_objects.mapping == nullptr)
        return;
    const CParamsMappingTable* table = CurrentTable();
    for (size_t k = 0; k < m_objects.enabled.size(); ++k) {
        DataModel::ICaptureParam* enabled = m_objects.enabled[k];
        // Slots past the end of the table count as empty: with 3 table slots and 8 enabled
        // parameters, 3 to 7 are set to 0. A slot that holds only another plug-in's entries is not
        // empty and keeps its flag.
        const bool empty =
            table == nullptr || k >= static_cast<size_t>(table->GetSlotCount()) || table->GetSlot(static_cast<int>(k)).IsEmpty();
        if (enabled != nullptr && empty)
            SetInOwnCapture(*enabled, 0.0);
    }
}

void CParamsMappingEditor::SetMessage(const char* text)
{
    if (m_objects.message != nullptr)
        SetInOwnCapture(*m_objects.message, text);
}

void CParamsMappingEditor::MoveControlToParameter(size_t control, int32_t k)
{
    DataModel::ICaptureParam* target = At(m_objects.controls, control);
    DataModel::ICaptureParam* parameter = k >= 0 ? At(m_params, static_cast<size_t>(k)) : nullptr;
    if (target == nullptr || parameter == nullptr)
        return;
    target->BeginCapture();
    // The parameter's value is first turned into a position in its own range and then into a value
    // in the control's range, as the two ranges may differ.
    target->SetValue(ParamValueAt(target->GetInfo(), ParamPositionOf(parameter->GetInfo(), parameter->GetValue())));
    target->EndCapture();
    const char* parameterName = parameter->GetInfo().GetName();
    const char* controlName = target->GetInfo().GetName();
    const std::string text =
        std::string(parameterName != nullptr ? parameterName : "") + " mapped to " + (controlName != nullptr ? controlName : "");
    SetMessage(text.c_str());
}

bool CParamsMappingEditor::ToggleParamMapping(CParamsMappingTable& table, int32_t k)
{
    const int32_t index = m_objects.mappingIndex;
    if (k == -1) {
        for (int s = 0; s < table.GetSlotCount(); ++s) {
            CParamsMappingTable::PluginParamIndexes& slot = table.GetSlot(s);
            // The slot has to be looked at before RemovePlugin, while the lone entry still shows
            // whose it is.
            if (slot.GetCount() == 1 && slot[0].pluginPropIndex == index)
                ResetName(static_cast<size_t>(s));
            slot.RemovePlugin(index);
        }
        return true;
    }
    bool found = false;
    int free = -1;
    for (int s = 0; s < table.GetSlotCount(); ++s) {
        CParamsMappingTable::PluginParamIndexes& slot = table.GetSlot(s);
        // No early exit: the parameter may sit in several slots, and one call removes it from them
        // all. The first empty slot is noted on the way in case nothing is found.
        if (slot.Remove(index, k)) {
            found = true;
            if (slot.IsEmpty())
                ResetName(static_cast<size_t>(s));
        } else if (free < 0 && slot.IsEmpty()) {
            free = s;
        }
    }
    if (found)
        return true;
    // With no empty slot the new one goes right after the last. For 4 full slots and 5 controls
    // the target is 4 and the table grows to 5; with 4 controls the call fails and the table stays
    // as it was.
    const int target = free >= 0 ? free : table.GetSlotCount();
    if (static_cast<size_t>(target) >= m_objects.controls.size())
        return false;
    if (target == table.GetSlotCount())
        table.SetSlotCount(target + 1);
    table.GetSlot(target).Add(index, k);
    MoveControlToParameter(static_cast<size_t>(target), k);
    return true;
}

bool CParamsMappingEditor::ApplyParamMapping(int32_t k)
{
    if (m_objects.mapping == nullptr)
        return false;
    m_objects.mapping->BeginCapture();
    const CParamsMappingTable* current = CurrentTable();
    // The edit works on a copy since CurrentTable gives const access only; a property without a
    // table starts from a default-constructed one.
    CParamsMappingTable copy = current != nullptr ? *current : CParamsMappingTable();
    const bool ok = ToggleParamMapping(copy, k);
    if (ok)
        m_objects.mapping->SetValue(copy);
    m_objects.mapping->EndCapture();
    return ok;
}

bool CParamsMappingEditor::MapAllParams()
{
    if (m_objects.mapping == nullptr)
        return false;
    m_objects.mapping->BeginCapture();
    const CParamsMappingTable* current = CurrentTable();
    CParamsMappingTable copy = current != nullptr ? *current : CParamsMappingTable();
    // Clearing first matters because ToggleParamMapping would remove a parameter that is already
    // mapped; once this slot's entries are gone, each call can only assign. The loop stops at the
    // first failure: with 5 parameters and 3 free controls, 0 to 2 are stored and the result is
    // false.
    bool ok = ToggleParamMapping(copy, -1);
    if (m_objects.mappingIndex >= 0)
        for (size_t i = 0; ok && i < m_params.size(); ++i)
            ok = ToggleParamMapping(copy, static_cast<int32_t>(i));
    // Set after the loop, so that it replaces the text MoveControlToParameter left for the last
    // assignment.
    if (!ok)
        SetMessage(kNotEnoughControlsText);
    m_objects.mapping->SetValue(copy);
    m_objects.mapping->EndCapture();
    return ok;
}

bool CParamsMappingEditor::LearnParameter(int32_t i)
{
    // The undo capture encloses the mapping's own capture, so the control's move and the new table
    // fall within it together.
    if (m_objects.undo != nullptr)
        m_objects.undo->BeginCapture();
    const bool ok = ApplyParamMapping(i);
    if (!ok)
        SetMessage(kLearnFailedText);
    if (m_objects.undo != nullptr)
        m_objects.undo->EndCapture();
    return ok;
}

void CParamsMappingEditor::SetPluginParams(std::vector<DataModel::ICaptureParam*> params)
{
    // The learners go while m_params still holds the parameters they watch; detaching reaches into
    // those, so they must still exist here.
    DeleteLearners();
    m_learnMode = false;
    DropMappedParameters();
    m_params = std::move(params);
    RebuildMappedParameters();
}

void CParamsMappingEditor::ToggleLearnMode()
{
    if (m_learnMode) {
        DeleteLearners();
        m_learnMode = false;
        return;
    }
    m_learnMode = true;
    CreateLearners();
}

void CParamsMappingEditor::CreateLearners()
{
    DeleteLearners();
    for (size_t i = 0; i < m_params.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // Learner i watches parameter i, which lets RebuildMappedParameters find it by paramIndex.
        m_learners.push_back(std::make_unique<CParamLearner>(m_objects.invoker, m_params[i], *this, index, !IsMappedHere(index)));
    }
}

void CParamsMappingEditor::DeleteLearners()
{
    for (std::unique_ptr<CParamLearner>& learner : m_learners) {
        // A disarmed learner never reaches the editor again, even from a command still posted.
        learner->SetArmed(false);
        Retire(std::move(learner));
    }
    m_learners.clear();
}

void CParamsMappingEditor::RebuildMappedParameters()
{
    DropMappedParameters();
    const CParamsMappingTable* table = CurrentTable();
    for (int s = 0; table != nullptr && s < table->GetSlotCount(); ++s) {
        DataModel::ICaptureParam* control = At(m_objects.controls, static_cast<size_t>(s));
        for (int e = 0; control != nullptr && e < table->GetSlot(s).GetCount(); ++e) {
            const CParamsMappingTable::PluginParamIndex& entry = table->GetSlot(s)[e];
            // The stored index may not fit the loaded plug-in, so it is checked before it is used.
            if (entry.pluginPropIndex != m_objects.mappingIndex || entry.paramIndex < 0 ||
                static_cast<size_t>(entry.paramIndex) >= m_params.size())
                continue;
            const auto param = static_cast<size_t>(entry.paramIndex);
            m_mapped.push_back(
                std::make_unique<CMappedParameter>(m_objects.invoker, m_params[param], control, entry.min, entry.max));
            if (param < m_learners.size())
                m_learners[param]->SetArmed(false);
            ShowMapped(static_cast<size_t>(s), *m_params[param]);
        }
    }
}

void CParamsMappingEditor::DropMappedParameters()
{
    for (std::unique_ptr<CMappedParameter>& mapped : m_mapped)
        Retire(std::move(mapped));
    m_mapped.clear();
    for (std::unique_ptr<CParamLearner>& learner : m_learners)
        learner->SetArmed(true);
    // The table read here is already the current one, so in a rebuild a slot that is still filled
    // does not drop to 0 and back.
    ClearEnabledOfEmptySlots();
}

const CParamLearner* CParamsMappingEditor::GetLearner(size_t index) const
{
    return index < m_learners.size() ? m_learners[index].get() : nullptr;
}

} // namespace Vesk::Audio::PluginHost
