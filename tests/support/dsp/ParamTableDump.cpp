/*
 * Turns a filter's four parameter lists into one string, appending list after list in a fixed
 * order. DumpList writes the lines of one list and calls Metadata and Conversions for each
 * parameter; all numbers except indices and value types go through Number. HashPicture folds such
 * a string byte by byte, so wording, spacing and order here all feed into a pinned hash.
 */
#include "tests/support/dsp/ParamTableDump.h"

#include <cstdio>
#include <memory>

#include "framework/core/runtime/TTypeInfo.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::TestSupport {

namespace {

using DataModel::Objects::IConstParamInfo;
using ParamInfos = Containers::IConstVector<IConstParamInfo>;

std::string Number(double value)
{
    // Seventeen significant digits tell any two different finite doubles apart, so 0.1 prints as
    // 0.10000000000000001. The longest result has 24 characters, which fits the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Text(const IConstParamInfo& info, double value)
{
    auto* converter = info.GetValueToText();
    // A missing converter and a converter that returns null give different marks, so the picture
    // shows which of the two it was.
    if (converter == nullptr)
        return "(none)";
    std::unique_ptr<char[]> text(converter->ValueToText(value));
    return text ? std::string(text.get()) : std::string("(null)");
}

// Every metadata item, with its value where it reads as a number.
std::string Metadata(const IConstParamInfo& info)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return "";
    std::string out;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata->NewNamesIterator());
    if (!names)
        return "";
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        out += std::string(" ") + name;
        std::unique_ptr<DataModel::IConstCaptureParam> item(static_cast<DataModel::IConstCaptureParam*>(
            metadata->CreateNamedObject(name, Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr)));
        // A name whose object can't be created is still listed, only without a value.
        if (item)
            out += "=" + Number(item->GetValue());
    }
    return out;
}

std::string Conversions(const IConstParamInfo& info)
{
    const double min = info.GetMin();
    const double max = info.GetMax();
    std::string out;
    // For a range of 0 to 10 the last three are 2.5, 5 and 7.5.
    const double values[] = {
        min, info.GetDefault(), max, min + (max - min) * 0.25, min + (max - min) * 0.5, min + (max - min) * 0.75};
    for (double value : values) {
        out += "    " + Number(value) + " -> \"" + Text(info, value) + "\"";
        if (auto* mapper = info.GetPositionMapper())
            out += " at " + Number(mapper->ValueToPosition(value));
        out += "\n";
    }
    if (auto* mapper = info.GetPositionMapper()) {
        out += "    positions";
        for (double position : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
            out += " " + Number(mapper->PositionToValue(position));
        out += "\n";
    }
    return out;
}

void DumpList(const char* kind, const ParamInfos& infos, std::string& out)
{
    // Indices restart at 0 in each list, so kind is what tells equal indices apart.
    for (int32_t i = 0; i < infos.GetCount(); ++i) {
        const IConstParamInfo& info = infos.GetAt(i);
        out += std::string(kind) + " " + std::to_string(i) + " \"" + info.GetName() + "\" unit \"" + info.GetUnit() + "\" type " +
               std::to_string(info.GetValueType()) + " range " + Number(info.GetMin()) + " .. " + Number(info.GetMax()) +
               " default " + Number(info.GetDefault()) + "\n";
        out += "    description \"" + std::string(info.GetDescription()) + "\"" + Metadata(info) + "\n";
        out += Conversions(info);
    }
}

} // namespace

std::string DumpParamTables(const Audio::DSP::IFilter& filter)
{
    std::string out;
    DumpList("in", filter.GetInputParamsInfo(), out);
    DumpList("private-in", filter.GetPrivateInputParamsInfo(), out);
    DumpList("out", filter.GetOutputParamsInfo(), out);
    DumpList("private-out", filter.GetPrivateOutputParamsInfo(), out);
    return out;
}

uint64_t HashPicture(std::string_view picture)
{
    uint64_t hash = 14695981039346656037ull;
    for (char c : picture) {
        // Without the cast, a signed char holding 0xE9 would be sign-extended and flip the upper
        // 56 bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        // The product wraps modulo 2^64, as unsigned arithmetic does.
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace Vesk::TestSupport
