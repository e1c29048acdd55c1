// Single instance across processes: a process publishes a window's class and title as a listening
// unix socket that only its own user can reach; another process of that user finds it by
// connecting and asks it to come forward by sending one byte. The socket lives in the user's
// private runtime folder, or, without a usable one, in the abstract namespace, where the peer's
// user is checked on both sides instead. Looking and taking the window are one step (claim), so of
// processes that start together exactly one becomes the owner.
#pragma once

#include <string>
#include <vector>

namespace emulator::sdl {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user that no one else may
// enter; empty otherwise.
std::string privateRuntimeFolder();

class Rendezvous {
  public:
    // runtimeFolder as privateRuntimeFolder gives it; empty selects the abstract namespace.
    explicit Rendezvous(std::string runtimeFolder);
    ~Rendezvous();
    Rendezvous(const Rendezvous&) = delete;
    Rendezvous& operator=(const Rendezvous&) = delete;

    enum class Claim {
        Ours,   // this process answers for the window (now, or since before)
        Theirs, // another live process does
        Failed, // neither: the socket could not be made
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
