// Running part of a test as a user without privileges, as players run the programs. The tests may
// run as root (CI does), whom no file mode stops; root then hands the work to a user id that no
// account uses, and can give files to a second such id, a stranger, or act as it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace testing_support {

// The player's id: an unused one while the tests run as root, otherwise this user's own.
uid_t playerId();
// Only root can give a file to another user, here the stranger.
bool canMakeStrangersFiles();
constexpr uid_t kStranger = 4000002;

// Runs check in a child process as the player, with umask 022, after giving the player folder.
// What check returns ("" when all held), or why the child did not tell.
std::string asPlayer(const std::filesystem::path& folder,
                     const std::function<std::string()>& check);
// Runs check in a child process as the stranger, as asPlayer does; only root can.
std::string asStranger(const std::function<std::string()>& check);

} // namespace testing_support
