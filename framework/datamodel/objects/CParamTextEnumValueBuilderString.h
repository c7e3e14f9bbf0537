#pragma once

#include <cstdint>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::Objects {

// A string object whose value is a ";"-separated list of choices and that keeps one parameter
// record in step with it: the list becomes the record's list converter and fixes its maximum, so
// that the parameter takes one whole value per item. While the list is empty the fallback number
// converter is installed instead. The record never owns the converters installed on it: the
// builder must be disconnected (or destroyed) before the record goes.
class CParamTextEnumValueBuilderString : public CCaptureString,
                                         public virtual TICaptureObjectWrapper<const char*, IConstStringInfo> {
public:
    // fallback (owned, may be null) is installed on the record at once.
    CParamTextEnumValueBuilderString(IParamInfo* record, IParamValueToText* fallback);
    ~CParamTextEnumValueBuilderString() override;

    // Rebuilds the list from the current text and installs the matching converter and maximum.
    void Update();
    void SetOutOfBoundsText(const char* text);
    void SetCaseSensitive(bool caseSensitive);
    // Stops following the record; the converters last installed stay installed.
    void Disconnect() override;

    const CEnumToText& GetListConverter() const { return m_listConverter; }

protected:
    bool StoreValue(const char* text) override;

private:
    void OnRecordChanged();
    std::int32_t RoundedMin() const;

    CEnumToText m_listConverter;
    IParamValueToText* m_fallback;
    IParamInfo* m_record;
    Core::TCommand<CParamTextEnumValueBuilderString> m_recordListener;
};

} // namespace Vesk::DataModel::Objects
