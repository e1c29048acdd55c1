// Single instance across processes: a process publishes a window's class and title as a listening
// unix socket that only its own user can reach; another process of that user finds it by
// connecting and asks it to come forward by sending one byte. The socket is a file in a folder of
// this user that no one else may enter, so no other user can take its name or reach it; the
// peer's user is checked on both sides as well. Looking and taking the window are one step
// (claim), so of processes that start together exactly one becomes the owner.
#pragma once

#include <string>
#include <vector>

namespace emulator::sdl {

// Where this user's processes meet: $XDG_RUNTIME_DIR when it is an absolute path to a folder of
// this user that no one else may enter (and short enough for a socket's name), else
// ownFolderIn("/tmp"); empty when neither is safe, and then there is no meeting.
std::string privateRuntimeFolder();

// <parent>/handheld-<uid>, made if missing; empty unless it is a folder (not a link) of this user
// that no one else may enter, in a parent where no one else can replace it: one of root or this
// user, and sticky if others may write to it (as /tmp is).
std::string ownFolderIn(const std::string& parent);

class Rendezvous {
  public:
    // runtimeFolder as privateRuntimeFolder gives it; with none, every claim fails and nothing
    // is found.
    explicit Rendezvous(std::string runtimeFolder);
    ~Rendezvous();
    Rendezvous(const Rendezvous&) = delete;
    Rendezvous& operator=(const Rendezvous&) = delete;

    enum class Claim {
        Ours,   // this process answers for the window (now, or since before)
        Theirs, // another live process does
        Failed, // neither: no private folder to meet in, or the socket could not be made
    };
    // Answers for the window unless another live process does, atomically across processes.
    Claim claim(const std::u16string& className, const std::u16string& title);
    // Starts answering for the window; false when another process already does (or the socket
    // cannot be made). True for a window this process already answers for.
    bool publish(const std::u16string& className, const std::u16string& title);
    // True when another live process of this user has published the window.
    bool find(const std::u16string& className, const std::u16string& title) const;
    // Sends that process the come-forward request; false when it cannot be reached.
    bool askToComeForward(const std::u16string& className, const std::u16string& title) const;
    // Takes connections and requests that arrived since the last call, without waiting; true when
    // at least one process asked to come forward.
    bool takeComeForwardRequests();
    // Stops answering for every published window (as the destructor does).
    void withdraw();

  private:
    struct Address;
    Address addressFor(const std::u16string& className, const std::u16string& title) const;
    int connectTo(const Address& address) const;
    int connectWithPatience(const Address& address) const;
    Claim claimUnlocked(const Address& address);
    bool listenOn(const Address& address);
    bool answersFor(const Address& address) const;
    void acceptWaiting();

    std::string folder;
    std::vector<int> listeners;
    std::vector<std::string> addresses;   // what each listener answers for
    std::vector<std::string> socketFiles; // unlinked when this process stops answering
    std::vector<int> callers;
};

} // namespace emulator::sdl
