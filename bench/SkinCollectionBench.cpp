// A widget collection whose items are ten widgets each, going from 1 item to 64 and back to 1 in a
// loaded skin, against the reference in the same run: loading and unloading the same 64 items
// written out one after another in one flat skin.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/datamodel/ICollection.h"

using namespace Vesk;

namespace {

constexpr int kItems = 64;
constexpr int kWidgetsPerItem = 10;

// One item: a column of ten widgets, item_id standing for the item's name.
std::string ItemBody(const std::string& id)
{
    std::string body = "<COLUMN spacing=\"1\">";
    for (int w = 0; w < kWidgetsPerItem; ++w)
        body += "<WIDGET id=\"" + id + ".w" + std::to_string(w) + "\" width=\"5\" height=\"5\" background_color=\"#304050\"/>";
    return body + "</COLUMN>";
}

std::string CollectionSkin()
{
    return "<SKIN width=\"800\" height=\"200\"><ROW spacing=\"2\"><COLLECTION id=\"slots\" count=\"1\">" + ItemBody("$item_id$") +
           "</COLLECTION></ROW></SKIN>";
}

std::string FlatSkin()
{
    std::string skin = "<SKIN width=\"800\" height=\"200\"><ROW spacing=\"2\">";
    for (int i = 0; i < kItems; ++i)
        skin += ItemBody("slots[" + std::to_string(i) + "]");
    return skin + "</ROW></SKIN>";
}

void BM_CollectionOf10WidgetItemsFrom1To64AndBack(benchmark::State& state)
{
    AppEngine::CGUISkinWidget widget;
    if (!widget.LoadSkinString(CollectionSkin().c_str(), nullptr, 1.0)) {
        state.SkipWithError("the skin did not load");
        return;
    }
    Runtime::IDynamicObject* object = widget.GetSkinUI().GetModel().GetObjects().Find("slots");
    auto* slots = object != nullptr ? object->GetMemberAs<DataModel::ICollection>() : nullptr;
    if (slots == nullptr) {
        state.SkipWithError("no collection");
        return;
    }
    for (auto _ : state) {
        slots->SetCount(kItems);
        slots->SetCount(1);
    }
    state.counters["widgets"] = kItems * kWidgetsPerItem;
    widget.UnloadSkin();
}
BENCHMARK(BM_CollectionOf10WidgetItemsFrom1To64AndBack)->Unit(benchmark::kMillisecond);

void BM_ReferenceFlatSkinOfTheSame64Items(benchmark::State& state)
{
    AppEngine::CGUISkinWidget widget;
    const std::string skin = FlatSkin();
    bool loaded = false;
    for (auto _ : state) {
        loaded = widget.LoadSkinString(skin.c_str(), nullptr, 1.0);
        widget.UnloadSkin();
    }
    if (!loaded)
        state.SkipWithError("the skin did not load");
    state.counters["widgets"] = kItems * kWidgetsPerItem;
}
BENCHMARK(BM_ReferenceFlatSkinOfTheSame64Items)->Unit(benchmark::kMillisecond);

} // namespace
