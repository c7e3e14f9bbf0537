#include "framework/datamodel/objects/CParamInfo.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CLentParamInfo.h"
#include "framework/datamodel/objects/CParamInfoWithOwnMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::DataModel::Objects {

namespace {

bool IsWhole(std::uint32_t valueType)
{
    return valueType == kParamBoolean || valueType == kParamInteger || valueType == kParamTrigger;
}

// The converters of records made without one, one per default format. Their settings are never
// changed (only their maker could, through the concrete type), so any thread may read them.
CParamValueToText& DefaultConverter(bool whole)
{
    static CParamValueToText wholeNumbers("%.0f", false, "{value}");
    static CParamValueToText decimals("%.2f", false, "{value}");
    return whole ? wholeNumbers : decimals;
}

bool IsDefaultConverter(const IParamValueToText* converter)
{
    return converter != nullptr && (converter == &DefaultConverter(true) || converter == &DefaultConverter(false));
}

// A holder that neither owns nor counts: the converter or mapper belongs to someone else.
template <class T>
std::shared_ptr<T> NotOwned(T* object)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

std::shared_ptr<IParamValueToText> Held(IParamValueToText* converter, bool owned)
{
    if (owned && converter != nullptr && !IsDefaultConverter(converter))
        return std::shared_ptr<IParamValueToText>(converter);
    return NotOwned(converter);
}

std::shared_ptr<IParamPositionMapper> Held(IParamPositionMapper* mapper, bool owned)
{
    if (owned && mapper != nullptr)
        return std::shared_ptr<IParamPositionMapper>(mapper);
    return NotOwned(mapper);
}

// object as T, its very type (checked by the caller): the cast to the whole object's address
// finds it without searching the virtual bases.
template <class T, class I>
const T& AsExactly(const I& object)
{
    return *static_cast<const T*>(dynamic_cast<const void*>(&object));
}

// info as T, a final class: a comparison of type records, where a cast searches the virtual bases
// (the records of a plug-in are copied by the thousand as it is made).
template <class T>
const T* ExactlyA(const IConstParamInfo& info)
{
    static_assert(std::is_final_v<T>);
    return typeid(info) == typeid(T) ? &AsExactly<T>(info) : nullptr;
}

// The record whose converter and mapper info shows: info itself, the record a lent description
// reads or the shared record of one with its own metadata (a copy of either shares what a copy of
// that record would share).
const CParamInfo* RecordBehind(const IConstParamInfo& info)
{
    const IConstParamInfo* record = &info;
    while (const auto* lent = ExactlyA<CLentParamInfo>(*record)) {
        if (lent->GetLent() == nullptr)
            return nullptr;
        record = lent->GetLent();
    }
    if (const auto* withOwnMetadata = ExactlyA<CParamInfoWithOwnMetadata>(*record))
        return &withOwnMetadata->GetShared();
    return ExactlyA<CParamInfo>(*record);
}

bool SameNumber(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Whether two converters show and read every value alike: the same one, or two of a kind that
// compares its settings (the kinds most records are made with).
bool ConvertAlike(const IParamValueToText* a, const IParamValueToText* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || typeid(*a) != typeid(*b))
        return false;
    if (typeid(*a) == typeid(CEnumToText))
        return AsExactly<CEnumToText>(*a).ConvertsAlike(AsExactly<CEnumToText>(*b));
    if (typeid(*a) == typeid(CParamValueToText))
        return AsExactly<CParamValueToText>(*a).ConvertsAlike(AsExactly<CParamValueToText>(*b));
    return false;
}

// Setters of the range notify on a change, and always when either side is NaN.
bool Differs(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

} // namespace

CParamInfo::CParamInfo(std::uint32_t valueType, const char* name, const char* unit, const char* description,
                       IParamValueToText* valueToText, double min, double max, double defaultValue,
                       IParamPositionMapper* positionMapper, const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, description, metadata), m_valueType(valueType), m_unit(unit), m_min(min), m_max(max),
      m_default(defaultValue), m_linearMapper(valueType, min, max)
{
    m_valueToText = valueToText != nullptr ? Held(valueToText, true) : NotOwned(&DefaultConverter(IsWhole(valueType)));
    m_positionMapper = positionMapper != nullptr ? Held(positionMapper, true) : NotOwned<IParamPositionMapper>(&m_linearMapper);
}

CParamInfo::CParamInfo(const CParamInfo& other)
    : IConstObjectInfo(other), IObjectInfo(other), IConstParamInfo(other), IParamInfo(other), CObjectInfo(other),
      m_valueType(other.m_valueType), m_unit(other.m_unit), m_min(other.m_min), m_max(other.m_max), m_default(other.m_default),
      m_linearMapper(other.m_linearMapper)
{
    TakeConverters(other);
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : CObjectInfo(static_cast<const IConstObjectInfo&>(other)), m_valueType(other.GetValueType()), m_unit(other.GetUnit()),
      m_min(other.GetMin()), m_max(other.GetMax()), m_default(other.GetDefault()),
      m_linearMapper(other.GetValueType(), other.GetMin(), other.GetMax())
{
    TakeConverters(other);
}

CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
    if (this != &other)
        CopyFrom(static_cast<const IConstParamInfo&>(other));
    return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CParamInfo::~CParamInfo()
{
    // The holders delete what they own: the mapper first, then the converter.
    m_positionMapper.reset();
    m_valueToText.reset();
}

void CParamInfo::NotifyChange()
{
    NotifyInfoChanged();
}

const char* CParamInfo::GetUnit() const
{
    return Core::TextOrEmpty(m_unit.Get());
}

void CParamInfo::SetValueType(std::uint32_t valueType)
{
    if (valueType == m_valueType)
        return;
    m_valueType = valueType;
    m_linearMapper.SetValueType(valueType);
    NotifyChange();
}

void CParamInfo::SetUnit(const char* unit)
{
    m_unit.Assign(unit);
    NotifyChange();
}

void CParamInfo::SetMin(double value)
{
    if (!Differs(m_min, value))
        return;
    m_min = value;
    m_linearMapper.SetMin(value);
    NotifyChange();
}

void CParamInfo::SetDefault(double value)
{
    if (!Differs(m_default, value))
        return;
    m_default = value;
    NotifyChange();
}

void CParamInfo::SetMax(double value)
{
    if (!Differs(m_max, value))
        return;
    m_max = value;
    m_linearMapper.SetMax(value);
    NotifyChange();
}

void CParamInfo::SetValueToText(IParamValueToText* converter, bool owned)
{
    // The held converter handed back stays as it is held (copies may share it) unless it is only
    // now given as owned; nobody owns a shared default converter.
    if (converter != m_valueToText.get() || (owned && m_valueToText.use_count() == 0))
        m_valueToText = Held(converter, owned);
    NotifyChange();
}

void CParamInfo::SetPositionMapper(IParamPositionMapper* mapper, bool owned)
{
    // As for the converter: the held mapper handed back stays as it is held.
    if (mapper != m_positionMapper.get() || (owned && m_positionMapper.use_count() == 0))
        m_positionMapper = Held(mapper, owned);
    NotifyChange();
}

bool CParamInfo::DescribesAlike(const CParamInfo& other) const
{
    if (m_valueType != other.m_valueType || !SameNumber(m_min, other.m_min) || !SameNumber(m_max, other.m_max) ||
        !SameNumber(m_default, other.m_default) || !ConvertAlike(m_valueToText.get(), other.m_valueToText.get()))
        return false;
    if (!SameText(GetName(), other.GetName()) || !SameText(GetDescription(), other.GetDescription()) ||
        !SameText(GetUnit(), other.GetUnit()))
        return false;
    return MapsAlike(other) && HaveAlikeMetadata(*this, other);
}

bool CParamInfo::MapsAlike(const CParamInfo& other) const
{
    const IParamPositionMapper* mine = m_positionMapper.get();
    const IParamPositionMapper* theirs = other.m_positionMapper.get();
    if (mine == theirs)
        return true;
    // An embedded mapper follows its record's range, which was compared already.
    if (mine == &m_linearMapper && theirs == &other.m_linearMapper)
        return true;
    if (mine == nullptr || theirs == nullptr || typeid(*mine) != typeid(CLinearPositionMapper) ||
        typeid(*theirs) != typeid(CLinearPositionMapper))
        return false;
    return AsExactly<CLinearPositionMapper>(*mine).MapsAlike(AsExactly<CLinearPositionMapper>(*theirs));
}

void CParamInfo::CopyParamValues(const IConstParamInfo& other)
{
    m_default = other.GetDefault();
    m_max = other.GetMax();
    m_linearMapper.SetMax(m_max);
    m_min = other.GetMin();
    m_linearMapper.SetMin(m_min);
    m_valueType = other.GetValueType();
    m_linearMapper.SetValueType(m_valueType);
    // Assign copies a text of its own as well: other may be this very record.
    m_unit.Assign(other.GetUnit());
    TakeConverters(other);
}

void CParamInfo::TakeConverters(const IConstParamInfo& other)
{
    IParamValueToText* source = other.GetValueToText();
    const CParamInfo* record = RecordBehind(other);
    if (record != nullptr && record->m_valueToText.use_count() > 0)
        m_valueToText = record->m_valueToText;
    else if (source == nullptr || IsDefaultConverter(source))
        m_valueToText = NotOwned(source);
    else
        m_valueToText = Held(source->Clone(), true);
    TakeMapper(other, record);
}

void CParamInfo::TakeMapper(const IConstParamInfo& other, const CParamInfo* record)
{
    // A counted mapper is a clone that no record changes any more (an embedded mapper, the only
    // kind that follows a range, is never counted), so copies share it. Any other is cloned: the
    // copy keeps the mapping the source has now.
    if (record != nullptr && record->m_positionMapper.use_count() > 0) {
        m_positionMapper = record->m_positionMapper;
        return;
    }
    IParamPositionMapper* mapper = other.GetPositionMapper();
    m_positionMapper = Held(mapper != nullptr ? mapper->Clone() : nullptr, true);
}

void CParamInfo::CopyFrom(const IConstParamInfo& other)
{
    CopyValues(other);
    CopyParamValues(other);
    NotifyChange();
}

void CParamInfo::CopyFromKeepingMetadata(const IConstParamInfo& other)
{
    CopyNamesValues(other);
    CopyParamValues(other);
    NotifyChange();
}

} // namespace Vesk::DataModel::Objects
