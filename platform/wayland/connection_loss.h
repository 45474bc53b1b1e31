// The connection to the compositor, once it has failed: the program's one
// line says how, and nothing touches the connection after it.
#pragma once

#include <string>

namespace wayland {

// Whether the connection has failed; the first time it is seen, a `lost`
// event goes on the queue.
bool connectionIsLost();
// The one line: the compositor closed the connection, or refused a request.
std::string connectionLossLine();
// The same as the failure of a window still being made.
std::string connectionLossFailure();
void forgetConnectionLoss();

}  // namespace wayland
