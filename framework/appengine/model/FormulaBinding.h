#pragma once
// Binding a formula object's named inputs to the model objects of the same identifiers. Every name
// of the formula that is neither one of its variables nor known to the formula language is an
// input: a bare name stands for a parameter, a name called with one argument for a curve, with two
// for a surface. For each distinct name of each kind (parameters, then curves, then surfaces) one
// connect command goes on the factory's link queue; when the build pass runs it, the command looks
// the object up and binds every placeholder of that name to it (a later binding of the same name
// replaces an earlier one). A name that resolves to nothing leaves its placeholders unbound and the
// command reports it. Used by FORMULA_PARAM, FORMULA_CURVE, FORMULA_SURFACE and the condition of
// ACTION_TRIGGER. Main thread (the thread that drives the parser).

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine {

// The connect commands' target: hands each object found to the formula object's ConnectInput.
// Formula is any object with ConnectInput (name, const IConstCaptureParam* / Curve* / Surface*),
// such as the formula capture objects.
template <class Formula>
class TFormulaInputBinder {
public:
    explicit TFormulaInputBinder(Formula& formula) : m_formula(formula) {}
    void BindParam(const char* name, DataModel::IConstCaptureParam& source) { m_formula.ConnectInput(name, &source); }
    void BindCurve(const char* name, DataModel::IConstCaptureCurve& source) { m_formula.ConnectInput(name, &source); }
    void BindSurface(const char* name, DataModel::IConstCaptureSurface& source) { m_formula.ConnectInput(name, &source); }

private:
    Formula& m_formula;
};

namespace FormulaBindingDetail {

// Every distinct name of the iterator (taken over), in its order.
inline std::vector<std::string> DistinctNames(Containers::IConstValueIterator<const char*>* names)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
    std::vector<std::string> result;
    std::set<std::string> seen;
    if (!owned)
        return result;
    for (owned->First(); !owned->IsEnd(); owned->Next()) {
        const char* name = owned->GetValue();
        if (name != nullptr && seen.insert(name).second)
            result.emplace_back(name);
    }
    return result;
}

} // namespace FormulaBindingDetail

// Queues the binding of every input of parametrized (the formula object's parsed formula) to
// object. The binder the commands use is owned by the skin model, so it outlives the link queue.
template <class Formula, class Parametrized>
void QueueFormulaBinding(CSkinModelFactory& factory, Formula& object, const Parametrized& parametrized)
{
    using Binder = TFormulaInputBinder<Formula>;
    auto* binder = new Binder(object);
    factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<Binder>(binder));
    using FormulaBindingDetail::DistinctNames;
    for (const std::string& name : DistinctNames(parametrized.NewConstantParametersIterator()))
        factory.QueueConnectByRefWithId<Binder, DataModel::IConstCaptureParam>(binder, &Binder::BindParam, name.c_str());
    for (const std::string& name : DistinctNames(parametrized.NewFunctionParametersIterator()))
        factory.QueueConnectByRefWithId<Binder, DataModel::IConstCaptureCurve>(binder, &Binder::BindCurve, name.c_str());
    for (const std::string& name : DistinctNames(parametrized.NewBinaryFunctionParametersIterator()))
        factory.QueueConnectByRefWithId<Binder, DataModel::IConstCaptureSurface>(binder, &Binder::BindSurface, name.c_str());
}

// The same for a formula capture object, whose parsed formula it keeps.
template <class Formula>
void QueueFormulaBinding(CSkinModelFactory& factory, Formula& object)
{
    QueueFormulaBinding(factory, object, object.GetFormula());
}

} // namespace Vesk::AppEngine
