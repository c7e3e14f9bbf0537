// Writes and reads back a plug-in-like state of 10,000 named values through the memory data object
// (its "VsMm" byte block) and through the XML data object (compact text); reports values per second.
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/serialization/ISerializable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Vesk::Serialization;

constexpr int kValueCount = 10000;

// A state like a plug-in's: mostly doubles (parameters), some ints, flags and texts.
struct PluginState : ISerializable {
    // Names are built once, outside the timed loops, and are unique: "param0" to "param9999".
    // Entry i of both vectors belongs to value i.
    std::vector<std::string> names;
    std::vector<double> values;

    PluginState()
    {
        for (int i = 0; i < kValueCount; ++i) {
            names.push_back("param" + std::to_string(i));
            values.push_back(i * 0.001 + 0.123456789);
        }
    }
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool ok = true;
        for (int i = 0; i < kValueCount; ++i) {
            const char* name = names[i].c_str();
            // The last digit of i picks the type: 0 an int, 1 a flag, 2 a text, 3 to 9 a double,
            // which makes 7,000 doubles and 1,000 of each other type.
            switch (i % 10) {
            // The call stands before "&& ok", so one failure is remembered but the remaining
            // values are still written.
            case 0: ok = stream.WriteInt(name, i) && ok; break;
            // Flags alternate along the sequence: i = 1 gives false, 11 gives true, 21 gives
            // false.
            case 1: ok = stream.WriteBool(name, (i & 2) != 0) && ok; break;
            case 2: ok = stream.WriteString(name, "a preset label") && ok; break;
            default: ok = stream.WriteDouble(name, values[i]) && ok;
            }
        }
        return ok;
    }
    // This must pick the same name and type for each i as Serialize does. Only doubles go back
    // into the state; the other values are read into locals and dropped.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool ok = true;
        for (int i = 0; i < kValueCount; ++i) {
            const char* name = names[i].c_str();
            switch (i % 10) {
            case 0: {
                std::int32_t v = 0;
                ok = stream.ReadInt(name, v) && ok;
                break;
            }
            case 1: {
                bool v = false;
                ok = stream.ReadBool(name, v) && ok;
                break;
            }
            case 2: {
                char* text = nullptr;
                ok = stream.ReadString(name, text) && ok;
                // The caller owns the text and frees it as an array; if the read left the pointer
                // null, this does nothing.
                delete[] text;
                break;
            }
            default: ok = stream.ReadDouble(name, values[i]) && ok;
            }
        }
        return ok;
    }
};

void BM_MemDataObjectBlock(benchmark::State& state)
{
    PluginState subject;
    std::vector<unsigned char> block;
    for (auto _ : state) {
        CMemDataObject out;
        subject.Serialize(out);
        // The block needs its full size before WriteBinary fills it. It lives outside the loop, so
        // its storage is reused between iterations.
        block.resize(out.GetBinarySize());
        std::size_t size = 0;
        out.WriteBinary(block.data(), size);
        CMemDataObject in;
        // The reader gets the length of the whole block, whatever WriteBinary left in size.
        size = block.size();
        if (!in.ReadBinary(block.data(), size) || !subject.DeSerialize(in))
            state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(subject.values.data());
    }
    // A value counts once per round trip, though it is both written and read: 100 iterations in 2
    // seconds would report 500,000.
    state.counters["values/s"] = benchmark::Counter(double(kValueCount) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(block.size());
}

void BM_XmlDataObjectText(benchmark::State& state)
{
    PluginState subject;
    std::size_t length = 0;
    for (auto _ : state) {
        CXmlDataObject out("Preset");
        subject.Serialize(out);
        char* text = nullptr;
        out.SaveToText(text);
        // The length is taken while the text still exists and leaves out the terminating null.
        length = std::char_traits<char>::length(text);
        CXmlDataObject in;
        const bool loaded = in.LoadFromText(text);
        // Freed before the result is checked, so a failed load does not leak the text; DeSerialize
        // then works from the loaded object alone.
        delete[] text;
        if (!loaded || !subject.DeSerialize(in))
            state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(subject.values.data());
    }
    state.counters["values/s"] = benchmark::Counter(double(kValueCount) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(length);
}

} // namespace

BENCHMARK(BM_MemDataObjectBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlDataObjectText)->Unit(benchmark::kMillisecond);
