// Who is at the other end of a local (Unix domain) socket.
#pragma once

namespace trawlix::platform {

// True when the process connected to `socketFd` runs as this process's user;
// false when it does not or when the kernel cannot say.
bool PeerIsSameUser(int socketFd);

}  // namespace trawlix::platform
