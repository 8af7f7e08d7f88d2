// The peer's credentials as the kernel recorded them at connect time.
#include "platform/LocalPeer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace trawlix::platform {

bool PeerIsSameUser(int socketFd) {
  if (socketFd < 0) return false;
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return size == sizeof credentials && credentials.uid == ::getuid();
}

}  // namespace trawlix::platform
