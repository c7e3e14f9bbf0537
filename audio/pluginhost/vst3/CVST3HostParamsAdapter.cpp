/*
 * Copies a controller's parameters into flat arrays that other threads can read without calling
 * the plug-in. Build must come first: it fills the value and identifier arrays, the two look-up
 * maps and one adapter per parameter, all sharing the controller's own index. Later edits and
 * reloads store into the value array and then raise m_changes, in that order, so a reader can
 * detect new values from the counter alone.
 */
#include "audio/pluginhost/vst3/CVST3HostParamsAdapter.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

CVST3HostParamsAdapter::~CVST3HostParamsAdapter() = default;

bool CVST3HostParamsAdapter::Build(IEditController* controller, IThreadUpdateNotifier* notifier)
{
    // No controller counts as success with zero parameters.
    if (controller == nullptr)
        return true;
    const int32 count = controller->getParameterCount();
    // Checked before any allocation, so an absurd count never reaches the array sizes below.
    if (count < 0 || count > kMaxParameters)
        return false;
    // A plain array because atomics cannot be moved. Its elements keep their addresses, which the
    // adapters made below hold on to.
    m_values = std::make_unique<std::atomic<double>[]>(static_cast<size_t>(count));
    m_ids.assign(static_cast<size_t>(count), static_cast<ParamID>(-1));
    std::vector<ParameterInfo> infos(static_cast<size_t>(count));
    int lastAutomatable = -1;
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo& info = infos[static_cast<size_t>(i)];
        info = ParameterInfo{};
        // A parameter that cannot be read keeps its slot with identifier -1 and value 0, so the
        // later indices still match the controller's. It enters neither map.
        if (controller->getParameterInfo(i, info) != kResultOk) {
            info = ParameterInfo{};
            info.id = static_cast<ParamID>(-1);
            m_values[static_cast<size_t>(i)].store(0.0);
            continue;
        }
        if ((info.flags & ParameterInfo::kCanAutomate) != 0) {
            m_automatable[info.id] = i;
            lastAutomatable = i;
        }
        m_all[info.id] = i;
        m_ids[static_cast<size_t>(i)] = info.id;
        m_values[static_cast<size_t>(i)].store(controller->getParamNormalized(info.id));
    }
    // With automatable parameters at 0 and 3 out of 6, this gives 4: indices 1 and 2 are exposed
    // too, 4 and 5 are not.
    m_exposed = lastAutomatable + 1;
    m_params.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i)
        m_params.push_back(std::make_unique<CVST3HostParamAdapter>(controller, infos[static_cast<size_t>(i)],
                                                                   &m_values[static_cast<size_t>(i)], notifier, &m_changes));
    // The release pairs with the acquire in GetChangeCount: whoever sees the new count also sees
    // the values stored before it.
    m_changes.fetch_add(1, std::memory_order_release);
    return true;
}

int CVST3HostParamsAdapter::FindIndex(ParamID id) const
{
    auto it = m_all.find(id);
    return it != m_all.end() ? it->second : -1;
}

int CVST3HostParamsAdapter::FindAutomatableIndex(ParamID id) const
{
    auto it = m_automatable.find(id);
    return it != m_automatable.end() ? it->second : -1;
}

void CVST3HostParamsAdapter::ApplyPluginEdit(ParamID id, double normalized)
{
    const int index = FindIndex(id);
    if (index < 0)
        return;
    // Automatable parameters go through their adapter; the others only need the stored value.
    if (FindAutomatableIndex(id) >= 0)
        m_params[static_cast<size_t>(index)]->ApplyPluginEdit(normalized);
    else
        m_values[static_cast<size_t>(index)].store(normalized, std::memory_order_relaxed);
    m_changes.fetch_add(1, std::memory_order_release);
}

void CVST3HostParamsAdapter::ReloadFromController(IEditController* controller)
{
    for (size_t i = 0; i < m_ids.size(); ++i) {
        // Skips the slots Build could not read, as they have no identifier to ask for.
        if (m_ids[i] != static_cast<ParamID>(-1))
            m_values[i].store(controller->getParamNormalized(m_ids[i]), std::memory_order_relaxed);
    }
    m_changes.fetch_add(1, std::memory_order_release);
}

void CVST3HostParamsAdapter::WritePendingToController()
{
    for (auto& param : m_params)
        param->WritePendingToController();
}

void CVST3HostParamsAdapter::Detach()
{
    for (auto& param : m_params)
        param->Detach();
}

} // namespace Vesk::Audio::VST3Host
