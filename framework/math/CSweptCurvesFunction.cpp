/*
 * Keeps the newest curves of a sweep in a ring, each with its time, and evaluates them as a
 * surface: x goes to the lookup by time, y to the curves found. Two parallel rings share one
 * index, mask and point count, and the object owns clones of the curves and of a default curve.
 * SetPointsCount must size the rings before AddCurve can store anything. Reading a stored form
 * checks that rings, mask, index and count fit together, and otherwise empties the object.
 */
#include "framework/math/CSweptCurvesFunction.h"

#include <memory>
#include <vector>

#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/SweptRing.h"

namespace Vesk::Math {

namespace Detail {
const char g_sweptCurvesUnit = 0;
} // namespace Detail

namespace {

// The curve ring in the container form: "valueCount", then each slot as a typed record ("isNull"
// true for an empty slot).
class CCurveRingWriter : public virtual Serialization::ISerialize {
public:
    explicit CCurveRingWriter(const CSweptCurvesFunction::CurveRing& curves) : m_curves(&curves) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const std::int32_t count = m_curves->GetCount();
        bool result = stream.WriteInt("valueCount", count);
        for (std::int32_t i = 0; i < count; ++i) {
            Serialization::CTypeSerializer record((*m_curves)[i]);
            // The write stands left of the && so that later slots are still written after one has
            // failed.
            result = stream.WriteObject(Serialization::Detail::ContainerItemName("value", i).GetString(), record) && result;
        }
        return result;
    }

private:
    const CSweptCurvesFunction::CurveRing* m_curves;
};

} // namespace

// Reads the stored curve ring: each entry through the typed-record reader, starting from the curve
// at its index (a stored curve of the same class is read into the existing object). Nothing is
// applied to the ring unless the whole vector was read.
class CSweptCurvesFunction::CCurveRingReader : public virtual Serialization::IDeSerialize {
public:
    explicit CCurveRingReader(CSweptCurvesFunction& owner) : m_owner(&owner) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool incremental = stream.IsIncremental();
        std::int32_t count = 0;
        // The count is bounded before it sizes the vector, so a bad stored value cannot ask for a
        // huge allocation.
        if (!stream.ReadInt("valueCount", count) || count < 0 || count > Detail::kMaxSweptRingSize)
            return false;
        CurveRing& curves = m_owner->m_curves;
        const int oldCount = curves.GetCount();
        std::vector<IFunction*> read(static_cast<std::size_t>(count), nullptr);
        bool ok = true;
        for (std::int32_t i = 0; i < count; ++i) {
            // Slots past the present ring have no curve to start from and begin as null.
            IFunction* slot = i < oldCount ? curves[i] : nullptr;
            Serialization::TRuntimeDeSerializer<IFunction> reader(&slot);
            const bool entry = stream.ReadObject(Serialization::Detail::ContainerItemName("value", i).GetString(), reader);
            ok = entry && ok;
            read[static_cast<std::size_t>(i)] = slot;
        }
        // A complete read that failed deletes just the objects made for it. A pointer equal to the
        // ring's own entry was read in place and still belongs to the ring; the index test comes
        // first because the ring has no entry from oldCount on.
        if (!ok && !incremental) {
            for (std::int32_t i = 0; i < count; ++i) {
                IFunction* created = read[static_cast<std::size_t>(i)];
                if (created != nullptr && (i >= oldCount || created != curves[i]))
                    delete created;
            }
            return false;
        }
        // The ring holds plain pointers, so the curves past the new end are deleted before it
        // shrinks.
        for (int i = count; i < oldCount; ++i) {
            delete curves[i];
            curves[i] = nullptr;
        }
        curves.SetCount(count, true);
        // New slots must be null because the next loop deletes whatever a replaced slot holds.
        for (int i = oldCount; i < count; ++i)
            curves[i] = nullptr;
        for (std::int32_t i = 0; i < count; ++i) {
            IFunction* curve = read[static_cast<std::size_t>(i)];
            // A curve read in place is already in its slot, and deleting it here would leave a
            // dangling pointer. A null result leaves the slot as it is.
            if (curve != nullptr && curve != curves[i]) {
                delete curves[i];
                curves[i] = curve;
            }
        }
        return ok || incremental;
    }

private:
    CSweptCurvesFunction* m_owner;
};

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultFunction(new CConstantFunction(0.0)) {}

// A deep copy: each curve keeps its slot number, so the copied index, mask and times still match.
CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : m_defaultFunction(other.m_defaultFunction->Clone()), m_times(other.m_times), m_currentIndex(other.m_currentIndex),
      m_mask(other.m_mask), m_pointsCount(other.m_pointsCount), m_duration(other.m_duration),
      m_pointsPerSecond(other.m_pointsPerSecond)
{
    const int count = other.m_curves.GetCount();
    m_curves.SetCount(count, true);
    for (int i = 0; i < count; ++i)
        m_curves[i] = other.m_curves[i] != nullptr ? other.m_curves[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    DestroyCurves();
    delete m_defaultFunction;
}

void CSweptCurvesFunction::DestroyCurves()
{
    for (int i = 0; i < m_curves.GetCount(); ++i) {
        delete m_curves[i];
        m_curves[i] = nullptr;
    }
}

// Starts an empty ring: all stored curves are dropped, while the default curve, duration and rate
// stay.
void CSweptCurvesFunction::SetPointsCount(int n)
{
    DestroyCurves();
    const int size = Detail::SweptRingSizeFor(n);
    m_curves.SetCount(0, true);
    m_times.SetCount(0, true);
    m_curves.SetCount(size, true);
    m_times.SetCount(size, true);
    for (int i = 0; i < size; ++i) {
        m_curves[i] = nullptr;
        m_times[i] = 0;
    }
    // Masking replaces a modulo and needs a power of two as size: 8 slots give mask 7.
    m_mask = size - 1;
    // Marks a ring without a newest curve; the first AddCurve then moves to slot 0.
    m_currentIndex = -1;
    m_pointsCount = 0;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& function)
{
    // Cloned before the delete, so passing the present default curve itself also works.
    IFunction* clone = function.Clone();
    delete m_defaultFunction;
    m_defaultFunction = clone;
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction& curve)
{
    const int size = m_curves.GetCount();
    if (size == 0)
        return false; // not sized yet (or emptied by a refused stored form)
    // Times must rise strictly, which keeps the span divided by below above zero for curves added
    // here. The negated comparison also refuses a NaN that follows an earlier curve.
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex]))
        return false;
    // Cloned before any member changes, so an exception from Clone leaves the ring as it was.
    IFunction* clone = curve.Clone();
    // With mask 7 the slot after 7 is 8 & 7 = 0, so a full ring overwrites its oldest curve,
    // deleted just below.
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    m_pointsCount = m_pointsCount + 1 < size ? m_pointsCount + 1 : size;
    delete m_curves[m_currentIndex];
    m_curves[m_currentIndex] = clone;
    m_times[m_currentIndex] = time;
    if (m_pointsCount >= 2) {
        // The rate counts intervals, not points: 5 curves over a span of 2.0 give 4 / 2.0 = 2.0.
        // With 8 slots and the newest in slot 2, the oldest of those 5 is in (2 - 5 + 1) & 7 = 6.
        const double intervals = static_cast<double>(static_cast<float>(m_pointsCount - 1));
        m_pointsPerSecond = intervals / (time - m_times[(m_currentIndex - m_pointsCount + 1) & m_mask]);
    }
    return true;
}

// Drops curves from the oldest end and leaves the newest index alone. With 8 slots, newest slot 1
// and 4 points, keeping 2 frees slots 6 and 7 and leaves 0 and 1. A count below 1 is taken as 1.
void CSweptCurvesFunction::KeepNewest(int count)
{
    if (count < 1)
        count = 1;
    while (m_pointsCount > count) {
        const int oldest = (m_currentIndex - m_pointsCount + 1) & m_mask;
        delete m_curves[oldest];
        m_curves[oldest] = nullptr;
        --m_pointsCount;
    }
    // With fewer than two curves there is no interval, so the rate keeps its last value.
    if (m_pointsCount >= 2) {
        const double intervals = static_cast<double>(static_cast<float>(m_pointsCount - 1));
        m_pointsPerSecond = intervals / (m_times[m_currentIndex] - m_times[(m_currentIndex - m_pointsCount + 1) & m_mask]);
    }
}

double CSweptCurvesFunction::Evaluate(double x, double y) const
{
    // The lambdas capture plain pointers, so this object must not be changed while an evaluation
    // runs.
    IFunction* const* curves = m_curves.GetItems();
    const IFunction* fallback = m_defaultFunction;
    // A slot without a curve (possible only in a stored form) shows the default.
    return Detail::EvaluateSweptRing(
        m_times.GetItems(), m_currentIndex, m_pointsCount, m_mask, m_pointsPerSecond, x,
        [curves, fallback, y](int slot) {
            const IFunction* curve = curves[slot];
            return (curve != nullptr ? curve : fallback)->Evaluate(y);
        },
        [fallback, y] { return fallback->Evaluate(y); });
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    // Each write is made even after an earlier failure, which shows just in the returned result.
    result = stream.WriteObject("values", CCurveRingWriter(m_curves)) && result;
    result = stream.WriteObject("times", Serialization::TVectorSerializer<TimeRing>(m_times, "time")) && result;
    result = stream.WriteInt("currentIndex", m_currentIndex) && result;
    result = stream.WriteInt("mask", m_mask) && result;
    result = stream.WriteInt("pointsCount", m_pointsCount) && result;
    result = stream.WriteDouble("duration", m_duration) && result;
    result = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && result;
    Serialization::CTypeSerializer defaultRecord(m_defaultFunction);
    result = stream.WriteObject("defaultValue", defaultRecord) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    std::int32_t version = 0;
    (void)stream.ReadInt("version", version); // read and ignored; its absence does not count

    // Both rings are probed before either is changed. If one is unsound neither is read, and the
    // object ends up empty below.
    Detail::CSweptRingProbe valuesProbe("value");
    Detail::CSweptRingProbe timesProbe("time");
    (void)stream.ReadObject("values", valuesProbe);
    (void)stream.ReadObject("times", timesProbe);
    const bool ringsSound = valuesProbe.IsSound() && timesProbe.IsSound();

    bool all = true;
    if (ringsSound) {
        CCurveRingReader curvesReader(*this);
        all = stream.ReadObject("values", curvesReader) && all;
        Serialization::TDynamicVectorDeSerializer<TimeRing> timesReader(m_times, "time");
        const bool times = stream.ReadObject("times", timesReader);
        // Times of a failed complete read are dropped, so they cannot be paired with the new
        // curves.
        if (!times && !incremental)
            m_times.SetCount(0, true);
        all = times && all;
    }

    // The remaining fields are read whatever failed before, since each call stands left of the &&.
    all = Detail::ReadSweptInt(stream, "currentIndex", m_currentIndex) && all;
    all = Detail::ReadSweptInt(stream, "mask", m_mask) && all;
    all = Detail::ReadSweptInt(stream, "pointsCount", m_pointsCount) && all;
    all = Detail::ReadSweptDouble(stream, "duration", m_duration) && all;
    all = Detail::ReadSweptDouble(stream, "pointsPerSecond", m_pointsPerSecond) && all;

    IFunction* slot = m_defaultFunction;
    Serialization::TRuntimeDeSerializer<IFunction> defaultReader(&slot);
    const bool defaultRead = stream.ReadObject("defaultValue", defaultReader);
    // The reader may update the default curve in place or supply another object; the old one is
    // deleted just in the second case.
    if (slot != nullptr && slot != m_defaultFunction) {
        delete m_defaultFunction;
        m_defaultFunction = slot;
    }
    // The default curve must never be null, because evaluation and copying use it without a test.
    if (!defaultRead && !incremental) {
        delete m_defaultFunction;
        m_defaultFunction = new CConstantFunction(0.0);
    }
    all = defaultRead && all;

    // AddCurve and KeepNewest index the rings with these values and check no bounds, so a stored
    // set that does not fit together is refused here.
    if (ringsSound &&
        Detail::IsSweptRingAcceptable(m_curves.GetCount(), m_times.GetCount(), m_mask, m_currentIndex, m_pointsCount))
        return all || incremental;
    // An incremental read reports success even when it ends with the object emptied.
    Empty();
    return incremental;
}

// Leaves rings without slots, so AddCurve refuses curves until SetPointsCount is called.
void CSweptCurvesFunction::Empty()
{
    DestroyCurves();
    m_curves.SetCount(0, true);
    m_times.SetCount(0, true);
    m_currentIndex = 0;
    m_mask = 0;
    m_pointsCount = 0;
    // Allocated before the old default is deleted, so a failed allocation leaves a valid pointer.
    IFunction* zero = new CConstantFunction(0.0);
    delete m_defaultFunction;
    m_defaultFunction = zero;
}

namespace {

// The comma expression lets the registration call run as part of initialising a constant.
const bool s_registered = (Detail::RegisterFunctionClass<CSweptCurvesFunction, IBinaryFunction>(), true);

} // namespace

} // namespace Vesk::Math
