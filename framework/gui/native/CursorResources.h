#pragma once
// Cursors stored as named resources of the application. Main thread.

namespace Vesk::GUI::Native {

class CNativeCursor;

// A retained native cursor for the resource name (the caller releases it), or null. This platform
// keeps no cursor resources: the answer is always null, and callers keep their default cursor.
[[nodiscard]] CNativeCursor* LoadCursorFromResource(const char* name);

} // namespace Vesk::GUI::Native
