#pragma once
// What the PCA actions share: the lookup of an identifier that must be given (an empty one fails
// as not existing), the lookup of a ';'-list that keeps a null entry for each failure, and the
// conversions between a parameter's value and its normalised position. Main thread.

#include <string>
#include <vector>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CPCADataPropertyValue.h"

namespace Vesk::AppEngine::ModelActions {

// ConnectIdentifier for an identifier that is always looked up: an empty one is asked for too and
// reported as not existing.
template <class I>
bool ConnectAlways(IAppModelConnect& model, const std::string& identifier, const char* word, Core::IMessageLog* log, I*& out)
{
    if (!identifier.empty())
        return ConnectIdentifier<I>(model, identifier, word, log, out);
    out = nullptr;
    (void)model.GetObject("");
    ReportLookupFailure(log, "", false, word);
    return false;
}

// Appends one entry per item of the ';'-list (nothing for an empty text): the resolved object, or
// null after the failure was reported.
template <class I>
void ConnectList(IAppModelConnect& model, const std::string& identifiers, const char* word, Core::IMessageLog* log,
                 std::vector<I*>& out)
{
    if (identifiers.empty())
        return;
    for (const std::string& identifier : ActionAttributes::SplitList(identifiers, ';')) {
        I* object = nullptr;
        (void)ConnectIdentifier<I>(model, identifier, word, log, object);
        out.push_back(object);
    }
}

// The parameter's position for the value (the value itself without a position mapper).
[[nodiscard]] double PositionOf(const DataModel::IConstCaptureParam& param, double value);
// The parameter's value for the position (the position itself without a position mapper).
[[nodiscard]] double ValueAt(const DataModel::IConstCaptureParam& param, double position);

// The PCA value the property holds, or null when it holds another kind of value.
[[nodiscard]] const CPCADataPropertyValue* PCAValueOf(const DataModel::IConstCaptureCustomProperty& property);

// Whether the parameter's metadata holds a "locked" item whose value is not 0 (NaN counts as not 0).
[[nodiscard]] bool IsLocked(const DataModel::IConstCaptureParam& param);

} // namespace Vesk::AppEngine::ModelActions
