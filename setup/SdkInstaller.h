// Starting the installation of the handset SDK package that the game needs at load time.
#pragma once

// Starts the CAB installer on the SDK package and returns without waiting for it. Whether the
// installer could be started is not reported: the game's own installation goes on either way.
void runSdkInstaller();
