#pragma once
// Whether a plug-in reached through links inside a plug-in folder is the folder's own content,
// installed by the system (Debian links /usr/lib/vst/iem.at to the suite's folder elsewhere), or
// something a user could have planted there.
//
// The rule: every link crossed below the folder belongs to root and lies in a folder only root
// can write, and the real file and every folder from "/" down to it belong to root and only root
// can write them (a folder others may write counts when it is sticky: there, nobody but root can
// move or replace root's entries). Then no user but root can have made or changed anything on the
// way from the folder to the binary, so it is what the system installed. Links a user owns, links
// in folders a user can write, and targets a user can write or replace stay refused.
// "Writable by a user" is read from the owner and the mode bits, not from access(): the answer
// must not depend on who asks (root may write everything). Any thread.

#include <string>

namespace Vesk::Audio::PluginHost {

// path lies below folder by its text (both normalised and absolute, no ".."). True when path
// crosses at least one link below folder and the route passes the rule above.
[[nodiscard]] bool IsSystemInstalledRoute(const std::string& folder, const std::string& path);

} // namespace Vesk::Audio::PluginHost
