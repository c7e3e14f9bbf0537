/*
 * Turns input changes flagged from any thread into the set of values the DSP core receives for a
 * block. Changes raise atomic flags; Collect takes them, copies the changed values into the end
 * set and marks those entries dirty. TakeForBlock then prepares ramps from the start set towards
 * the end set, or commits at once, and CommitBlock closes the block after the core has used the
 * values. Until a first set has been handed over, everything is sent, whether it changed or not.
 */
#include "audio/plugin/CBlockInputProperties.h"

#include <cmath>
#include <memory>

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

using namespace DataModel::Objects;

namespace {

// A number item of a parameter's metadata, when there is one.
bool ReadNumberItem(const IConstParamInfo& info, const char* name, double& value)
{
    // On false the output is left untouched, which lets ComputeSlopes reuse one variable for two
    // lookups. The created item belongs to the caller and is freed on return.
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return false;
    std::unique_ptr<DataModel::IConstCaptureParam> item(static_cast<DataModel::IConstCaptureParam*>(
        metadata->CreateNamedObject(name, Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr)));
    if (!item)
        return false;
    value = item->GetValue();
    return true;
}

// Clears a flag set by other threads and tells whether it was set; a clear flag costs a plain
// load, not a locked exchange (the per-block path reads these flags every block).
bool TakeFlag(std::atomic<bool>& flag) noexcept
{
    return flag.load(std::memory_order_acquire) && flag.exchange(false, std::memory_order_acq_rel);
}

bool Differs(double a, double b)
{
    // A NaN on either side counts as a difference, even against another NaN, so such a value is
    // sent again each time it is compared.
    return a != b || std::isnan(a) || std::isnan(b);
}

// The changed input objects of one kind go into the current set, sharing the factories' items
// (the factories keep every replaced item until the clean-up, so releasing one here never frees
// it).
template <class Factories, class Values>
bool CollectKind(Factories& factories, Values& values, Containers::IVector<Core::IDirty>& flags, bool all) noexcept
{
    bool any = false;
    for (int i = 0; i < factories.GetCount() && i < values.GetCount(); ++i) {
        auto& factory = factories.GetFactory(i);
        if (!factory.IsChanged() && !all)
            continue;
        // The mark is cleared before the item is fetched, so a change marked between the two calls
        // is still marked for the next collection. The other order could lose it.
        factory.ClearChanged();
        values.SetAt(i, factory.GetCurrentItem());
        flags.GetAt(i).SetDirty();
        any = true;
    }
    return any;
}

} // namespace

CBlockInputProperties::CBlockInputProperties(const CSources& sources, const DSP::IFilter& dsp)
    : m_sources(sources), m_dspParamCount(dsp.GetInputParamsInfo().GetCount())
{
    // Atomics can be neither copied nor moved, so the flags live in an array of fixed size instead
    // of a vector that could grow.
    m_paramChanged = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(m_dspParamCount));
    for (int i = 0; i < m_dspParamCount; ++i)
        m_paramChanged[static_cast<size_t>(i)].store(false);
    const auto& infos = dsp.GetInputParamsInfo();
    m_lastParams.SetCount(m_dspParamCount);
    for (int i = 0; i < m_dspParamCount; ++i)
        m_lastParams.SetAt(i, infos.GetAt(i).GetDefault());
    m_riseSlopes.SetCount(m_dspParamCount);
    m_fallSlopes.SetCount(m_dspParamCount);
    m_properties.SetupForFilter(dsp, 0);
}

void CBlockInputProperties::SetupForFilter(const DSP::IFilter& dsp, int32_t reserveCount)
{
    m_properties.SetupForFilter(dsp, reserveCount);
}

void CBlockInputProperties::ComputeSlopes(const DSP::IFilter& dsp, double sampleRate)
{
    const auto& infos = dsp.GetInputParamsInfo();
    for (int i = 0; i < m_dspParamCount; ++i) {
        const IConstParamInfo& info = infos.GetAt(i);
        double rise = 0.0;
        double fall = 0.0;
        double slope = 0.0;
        // Booleans and triggers never get a limit, so they jump to their new value even when their
        // metadata names a slope.
        const bool limitable = info.GetValueType() != kParamBoolean && info.GetValueType() != kParamTrigger;
        if (limitable && ReadNumberItem(info, "max_slope", slope)) {
            // Dividing by the sample rate turns a slope per second into one per sample. At 48000
            // Hz a max_slope of 48 gives 0.001 for both directions; a min_slope of -24 then
            // changes the fall to 0.0005, stored as a positive number. A min_slope without a
            // max_slope has no effect.
            rise = fall = slope / sampleRate;
            if (ReadNumberItem(info, "min_slope", slope))
                fall = -slope / sampleRate;
        }
        m_riseSlopes.SetAt(i, rise);
        m_fallSlopes.SetAt(i, fall);
    }
}

void CBlockInputProperties::MarkParamChanged(int dspIndex) noexcept
{
    if (dspIndex >= 0 && dspIndex < m_dspParamCount)
        m_paramChanged[static_cast<size_t>(dspIndex)].store(true);
    // Raised after the parameter's own flag, because Collect takes this one first: whoever sees it
    // also finds the parameter's flag. In the reverse order it could be used up too early, and the
    // change would wait for another one. An index out of range raises only this flag.
    m_someInputChanged.store(true);
}

bool CBlockInputProperties::CollectParams() noexcept
{
    CParams* params = m_sources.boundParams.load();
    if (params == nullptr)
        return false;
    auto& current = m_properties.GetEnd();
    auto& values = current.GetParamsValues();
    auto& flags = current.GetDirtyFlags(DSP::kParamsKind);
    bool any = false;
    // With three DSP parameters and a face of three, the loop reads face parameters 1 and 2 and
    // stops, as index 3 does not exist.
    for (int i = 0; i < m_dspParamCount && i + 1 < params->GetCount(); ++i) {
        const bool changed = TakeFlag(m_paramChanged[static_cast<size_t>(i)]);
        if (!changed && m_propertiesApplied)
            continue;
        // Read after the flag was taken, so a later change raises the flag again and is not lost.
        // The value is also kept in m_lastParams as the target that ContinueRamps heads for.
        const double value = params->GetAt(i + 1).GetValue();
        m_lastParams.SetAt(i, value);
        if (Differs(value, values.GetAt(i))) {
            values.SetAt(i, value);
            flags.GetAt(i).SetDirty();
            any = true;
        }
    }
    return any;
}

bool CBlockInputProperties::CollectPrivateParams() noexcept
{
    auto& current = m_properties.GetEnd();
    auto& values = current.GetPrivateParamsValues();
    auto& flags = current.GetDirtyFlags(DSP::kPrivateParamsKind);
    bool any = false;
    for (int i = 0; i < m_sources.privateInputs.GetCount() && i < values.GetCount(); ++i) {
        // The private inputs have no flags of their own here, so each collection compares all of
        // them.
        const double value = m_sources.privateInputs.GetVector()[i].GetValue();
        if (Differs(value, values.GetAt(i))) {
            values.SetAt(i, value);
            flags.GetAt(i).SetDirty();
            any = true;
        }
    }
    return any;
}

bool CBlockInputProperties::CollectObjects(bool all) noexcept
{
    auto& current = m_properties.GetEnd();
    bool any = CollectKind(m_sources.strings, current.GetStringsValues(), current.GetDirtyFlags(DSP::kStringsKind), all);
    // The call stands before || so that every kind is collected even when an earlier one already
    // changed.
    any = CollectKind(m_sources.curves, current.GetCurvesValues(), current.GetDirtyFlags(DSP::kCurvesKind), all) || any;
    any = CollectKind(m_sources.surfaces, current.GetSurfacesValues(), current.GetDirtyFlags(DSP::kSurfacesKind), all) || any;
    any = CollectKind(m_sources.customProperties, current.GetCustomPropertiesValues(),
                      current.GetDirtyFlags(DSP::kCustomPropertiesKind), all) ||
          any;
    return any;
}

// A ramp that did not reach its values within the last block goes on towards them.
bool CBlockInputProperties::ContinueRamps() noexcept
{
    auto& current = m_properties.GetEnd();
    auto& values = current.GetParamsValues();
    auto& flags = current.GetDirtyFlags(DSP::kParamsKind);
    bool any = false;
    for (int i = 0; i < m_dspParamCount; ++i) {
        // After an unfinished ramp the end set differs from the target, and the target is put back
        // as the end value for the next ramp.
        if (Differs(m_lastParams.GetAt(i), values.GetAt(i))) {
            values.SetAt(i, m_lastParams.GetAt(i));
            flags.GetAt(i).SetDirty();
            any = true;
        }
    }
    // Cleared here and set again by ComputeRamps in TakeForBlock if the values still fall short.
    m_stillMoving = false;
    return any;
}

void CBlockInputProperties::MarkEverythingDirty() noexcept
{
    auto& current = m_properties.GetEnd();
    for (int kind = 0; kind < DSP::kFilterValueKindsCount; ++kind) {
        auto& flags = current.GetDirtyFlags(kind);
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i).SetDirty();
    }
}

bool CBlockInputProperties::Collect(bool triggered) noexcept
{
    // A changed update-trigger item sends the properties again, changed or not.
    const bool someChanged = TakeFlag(m_someInputChanged);
    // The usual quiet block ends here without looking at a single value, which is why every change
    // must raise m_someInputChanged.
    if (m_propertiesApplied && !someChanged && !m_stillMoving)
        return triggered;
    bool any = CollectParams();
    any = CollectPrivateParams() || any;
    any = CollectObjects(!m_propertiesApplied) || any;
    if (m_stillMoving)
        any = ContinueRamps() || any;
    if (m_propertiesApplied)
        return any || triggered;
    // Values that equal what the set already held were not marked above, yet a core that has
    // received nothing needs them too.
    MarkEverythingDirty();
    return true;
}

const DSP::IConstFilterPropertiesVariations* CBlockInputProperties::TakeForBlock(int samples, bool triggered) noexcept
{
    m_blockHasProperties = false;
    if (Collect(triggered)) {
        m_propertiesApplied = true;
        m_blockHasProperties = true;
        if (m_rampsEnabled) {
            m_properties.GetStart().ClearDirtyFlags();
            m_stillMoving = m_properties.ComputeRamps(samples, &m_riseSlopes, &m_fallSlopes);
        } else {
            m_properties.Commit(false);
        }
    }
    // Set after its use above, so it governs the next block: the first block after Restart jumps
    // to its values and later ones ramp. A block of 0 samples switches the ramps off for the one
    // after it.
    m_rampsEnabled = samples > 0;
    return m_blockHasProperties ? &m_properties : nullptr;
}

void CBlockInputProperties::CommitBlock() noexcept
{
    // Does nothing after a block without properties, and clearing the flag makes a second call
    // harmless.
    if (m_blockHasProperties)
        m_properties.Commit(true);
    m_blockHasProperties = false;
}

} // namespace Vesk::Audio::Plugin
