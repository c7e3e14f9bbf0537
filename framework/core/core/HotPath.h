#pragma once

// VESK_HOT_PATH marks a function that the audio thread runs at every block, busy or at rest (the
// device callback, the rest checks, the block clocks). GCC and clang place such functions side by
// side (the .text.hot input sections, which the linker keeps together), so a block that finds its
// code evicted by whatever ran on the core since the last one fetches it from a few pages and
// lines instead of one or two lines out of each of many pages. It changes no behaviour; mark only
// what every block runs, since a hot section that grows with rarely run code loses the point.
#define VESK_HOT_PATH [[gnu::hot]]
