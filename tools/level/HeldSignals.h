// Running a program to its end as a child while the signals that end a command (SIGINT, SIGTERM,
// SIGHUP) are held: one that arrives meanwhile ends the child first, and then this process as it
// would have ended, once what the caller made is cleaned up. So Ctrl+C leaves no temporary behind
// and no orphan still at work.
#pragma once

#include <signal.h>
#include <string>
#include <vector>

namespace level_tool {

class HeldSignals {
  public:
    HeldSignals();
    // Lets a signal that came in meanwhile end the process. Made before, so destroyed after, what
    // it protects.
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    // Runs program with arguments, without a shell, and waits for it. A held signal that comes
    // meanwhile ends it (SIGTERM, then SIGKILL when it does not end in a few seconds). Its exit
    // code, or -1 (error set) when it did not start or did not exit.
    int run(const std::string& program, const std::vector<std::string>& arguments,
            std::string& error);
    bool interrupted() const { return taken != 0; }

  private:
    sigset_t previous;
    int taken = 0; // the signal that came, once it was taken
};

} // namespace level_tool
