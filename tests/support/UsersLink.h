#pragma once
// Links a user made. The plug-in path rule takes a link that belongs to root, inside folders only
// root can write, as the system's own; the tests run as root, so a link that stands for one a
// user planted is given to another user.

#include <unistd.h>

#include <string>

namespace Vesk::TestSupport {

inline constexpr uid_t kSomeUser = 65534;

// Makes the link (or file) belong to a user other than root; nothing when the test is not root.
inline bool GiveToAUser(const std::string& path)
{
    return ::geteuid() != 0 || ::lchown(path.c_str(), kSomeUser, kSomeUser) == 0;
}

} // namespace Vesk::TestSupport
