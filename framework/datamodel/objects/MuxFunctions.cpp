#include "framework/datamodel/objects/MuxFunctions.h"

#include <cstring>

namespace Vesk::DataModel::Objects {

namespace {

template <class Replace>
double Extreme(CValueIterator& values, Replace replace)
{
    values.First();
    if (values.IsEnd())
        return 0.0;
    double result = values.GetValue().GetValue();
    for (; !values.IsEnd(); values.Next()) {
        const double x = values.GetValue().GetValue();
        if (replace(x, result))
            result = x;
    }
    return result;
}

template <class Holds>
double Ordered(CValueIterator& values, Holds holds)
{
    values.First();
    if (values.IsEnd())
        return 1.0;
    double previous = values.GetValue().GetValue();
    for (values.Next(); !values.IsEnd(); values.Next()) {
        const double x = values.GetValue().GetValue();
        if (!holds(previous, x))
            return 0.0;
        previous = x;
    }
    return 1.0;
}

} // namespace

double MuxMax(CValueIterator& values)
{
    return Extreme(values, [](double x, double result) { return x > result; });
}

double MuxMin(CValueIterator& values)
{
    return Extreme(values, [](double x, double result) { return x < result; });
}

double MuxMean(CValueIterator& values)
{
    double sum = 0.0;
    int count = 0;
    for (values.First(); !values.IsEnd(); values.Next()) {
        sum += values.GetValue().GetValue();
        ++count;
    }
    return count == 0 ? 0.0 : sum / count;
}

double MuxNegMax(CValueIterator& values)
{
    return -MuxMax(values);
}
double MuxNegMin(CValueIterator& values)
{
    return -MuxMin(values);
}
double MuxNegMean(CValueIterator& values)
{
    return -MuxMean(values);
}

double MuxLess(CValueIterator& values)
{
    return Ordered(values, [](double a, double b) { return a < b; });
}

double MuxLessOrEqual(CValueIterator& values)
{
    return Ordered(values, [](double a, double b) { return a <= b; });
}

double MuxGreater(CValueIterator& values)
{
    return Ordered(values, [](double a, double b) { return a > b; });
}

double MuxGreaterOrEqual(CValueIterator& values)
{
    return Ordered(values, [](double a, double b) { return a >= b; });
}

double MuxEqual(CValueIterator& values)
{
    return Ordered(values, [](double a, double b) { return a == b; });
}

MuxFunction FindMuxFunction(const char* name)
{
    static const struct {
        const char* name;
        MuxFunction function;
    } kTable[] = {{"max", MuxMax},     {"min", MuxMin},           {"mean", MuxMean}, {"-max", MuxNegMax},
                  {"-min", MuxNegMin}, {"-mean", MuxNegMean},     {"<", MuxLess},    {"<=", MuxLessOrEqual},
                  {">", MuxGreater},   {">=", MuxGreaterOrEqual}, {"=", MuxEqual}};
    if (name == nullptr)
        return nullptr;
    for (const auto& entry : kTable)
        if (std::strcmp(entry.name, name) == 0)
            return entry.function;
    return nullptr;
}

} // namespace Vesk::DataModel::Objects
