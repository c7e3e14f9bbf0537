/*
 * Checks how a configuration is chosen for the channel counts on an Audio Unit's input and output
 * buses. FindBestIOConfiguration gets the shapes a core offers, the counts per bus and whether the
 * channel table is empty, and returns an index or -1. A table of cases covers scoring and ties,
 * and a separate test covers a side without any bus.
 */
#include "plugins/au/AUIOMatching.h"

#include <gtest/gtest.h>

#include "platform/audiounit/CAUError.h"

namespace VeskExt::AUPlugin {
namespace {

CAUConfigShape Shape(std::vector<int> inputBuses, std::vector<int> outputBuses)
{
    CAUConfigShape shape;
    // The totals are summed before the lists are moved into the shape, as they are empty to the
    // reader afterwards.
    for (int c : inputBuses)
        shape.inputs += c;
    for (int c : outputBuses)
        shape.outputs += c;
    shape.inputBuses = std::move(inputBuses);
    shape.outputBuses = std::move(outputBuses);
    return shape;
}

TEST(AUIOMatchingTest, TheBestFittingConfigurationIsChosen)
{
    struct Row {
        const char* what;
        std::vector<CAUConfigShape> configurations;
        std::vector<int> inputs, outputs;
        bool emptyTable;
        int expected;
    };
    // With an empty table only an exact match is accepted: one input channel against two gives -1,
    // while the same near miss with a filled table is taken. A side whose total is 0 counts as
    // matching through the other side, so no inputs and 2 outputs fit 2 and 2.
    const Row rows[] = {
        {"ties go to the lowest index", {Shape({2}, {2}), Shape({2}, {2})}, {2}, {2}, false, 0},
        {"the exact match wins", {Shape({1}, {1}), Shape({2}, {2})}, {2}, {2}, false, 1},
        {"a further bus that matches counts", {Shape({2}, {2}), Shape({2}, {2, 2})}, {2}, {2, 2}, false, 1},
        {"an inexact best match is taken from a table", {Shape({1}, {1}), Shape({1}, {2})}, {2}, {2}, false, 1},
        {"an inexact match with an empty table gives none", {Shape({1}, {2})}, {2}, {2}, true, -1},
        {"an exact match with an empty table is taken", {Shape({2}, {2})}, {2}, {2}, true, 0},
        {"a side without channels takes the other's count", {Shape({}, {2})}, {2}, {2}, true, 0},
        {"nothing scoring gives none", {Shape({1, 1}, {1, 1})}, {2}, {2}, false, -1},
        {"no configurations give none", {}, {2}, {2}, false, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FindBestIOConfiguration(row.configurations, row.inputs, row.outputs, row.emptyTable), row.expected) << row.what;
}

TEST(AUIOMatchingTest, AMissingElementZeroIsAnInvalidElement)
{
    try {
        (void)FindBestIOConfiguration({Shape({2}, {2})}, {}, {2}, false);
        // Reached only if the call returns. The code is compared as well, since another error of
        // the same class would be caught here too.
        FAIL() << "no exception";
    } catch (const Vesk::Platform::AU::CAUError& error) {
        // The Audio Unit error for an invalid element.
        EXPECT_EQ(error.GetCode(), -10877);
    }
}

} // namespace
} // namespace VeskExt::AUPlugin
