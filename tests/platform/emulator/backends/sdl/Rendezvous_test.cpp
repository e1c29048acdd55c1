/*
 * Tests how separate Rendezvous objects that share a place find a window by class name and title,
 * claim it, and pass come-forward requests to its owner. Objects within one process play the part
 * of separate programs, and an object's destruction plays the part of a program's exit. The
 * parameterised tests run once with a temporary folder and once in the abstract socket namespace.
 * The plain tests cover what only a folder has: file mode, a leftover socket file, and the
 * permissions of the runtime folder.
 */
#include "emulator/backends/sdl/Rendezvous.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using emulator::sdl::Rendezvous;

// Names that no running program uses, different for each test process.
std::u16string uniqueClass(const char* what) {
    // The process id keeps parallel test runs apart in the abstract namespace, where no folder
    // separates them; the what part keeps tests within one process apart.
    std::string name = std::string("RendezvousTest-") + what + "-" + std::to_string(getpid());
    // Copying char by char widens correctly only for ASCII, so what must stay ASCII.
    return std::u16string(name.begin(), name.end());
}

// Both kinds of place: a private folder and the abstract namespace.
class RendezvousPlaces : public testing::TestWithParam<bool> {
  protected:
    // An empty path selects the abstract namespace; the temporary folder exists either way but is
    // then unused.
    std::string folder() const { return GetParam() ? temp.path.string() : std::string(); }
    testing_support::TemporaryFolder temp;
};

TEST_P(RendezvousPlaces, SecondProcessFindsTheFirstAndAsksItForward) {
    const std::u16string className = uniqueClass("find");
    Rendezvous first(folder());
    Rendezvous second(folder());
    EXPECT_FALSE(second.find(className, u"Vantrel"));

    ASSERT_TRUE(first.publish(className, u"Vantrel"));
    EXPECT_TRUE(second.find(className, u"Vantrel"));
    // The title belongs to the window's identity, so a matching class name alone is not enough.
    EXPECT_FALSE(second.find(className, u"Other title"));
    EXPECT_FALSE(second.publish(className, u"Vantrel")) << "only one owner per window";

    // A program that merely looks for the window must not make it jump forward.
    EXPECT_FALSE(first.takeComeForwardRequests()) << "finding alone asks nothing";
    EXPECT_TRUE(second.askToComeForward(className, u"Vantrel"));
    EXPECT_TRUE(first.takeComeForwardRequests());
    EXPECT_FALSE(first.takeComeForwardRequests()) << "each request is taken once";
}

TEST_P(RendezvousPlaces, WindowIsGoneWhenItsOwnerIs) {
    const std::u16string className = uniqueClass("gone");
    // This object outlives the owner, so the later find would expose an answer remembered from the
    // first one.
    Rendezvous other(folder());
    {
        Rendezvous owner(folder());
        ASSERT_TRUE(owner.publish(className, u"Vantrel"));
        ASSERT_TRUE(other.find(className, u"Vantrel"));
    }
    EXPECT_FALSE(other.find(className, u"Vantrel"));
    EXPECT_FALSE(other.askToComeForward(className, u"Vantrel"));
    // The name must be free again once its owner is destroyed, or a program could not be
    // restarted.
    Rendezvous next(folder());
    EXPECT_TRUE(next.publish(className, u"Vantrel"));
}

TEST_P(RendezvousPlaces, OfClaimsMadeTogetherExactlyOneWins) {
    constexpr int kClaimants = 8;
    for (int round = 0; round < 20; ++round) {
        const std::u16string className = uniqueClass(("race" + std::to_string(round)).c_str());
        std::vector<std::unique_ptr<Rendezvous>> places;
        for (int i = 0; i < kClaimants; ++i)
            places.push_back(std::make_unique<Rendezvous>(folder()));
        // Failed counts as neither Ours nor Theirs, so one claim that breaks makes the totals miss
        // 1 and 7.
        std::vector<Rendezvous::Claim> claims(kClaimants, Rendezvous::Claim::Failed);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kClaimants; ++i) {
            threads.emplace_back([&, i] {
                // Each thread counts itself and spins until all eight have arrived, so the claims
                // overlap instead of running in creation order.
                ++ready;
                while (ready < kClaimants) {
                }
                // No lock is needed, because each thread writes only its own element; i is
                // captured by value since the loop goes on changing it.
                claims[i] = places[i]->claim(className, u"Vantrel");
            });
        }
        // Joining makes the threads' writes visible before the claims are counted.
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(std::count(claims.begin(), claims.end(), Rendezvous::Claim::Ours), 1)
            << "round " << round;
        EXPECT_EQ(std::count(claims.begin(), claims.end(), Rendezvous::Claim::Theirs),
                  kClaimants - 1)
            << "round " << round;
        auto winner = std::find(claims.begin(), claims.end(), Rendezvous::Claim::Ours);
        if (winner != claims.end()) {
            Rendezvous& owner = *places[winner - claims.begin()];
            // Claiming again as the holder must neither lose the claim nor report Theirs, and
            // publishing must accept the holder's own claim.
            EXPECT_EQ(owner.claim(className, u"Vantrel"), Rendezvous::Claim::Ours) << "kept";
            EXPECT_TRUE(owner.publish(className, u"Vantrel")) << "the claimed window is published";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, RendezvousPlaces, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "PrivateFolder" : "AbstractNamespace";
                         });

// The one socket file in folder, or empty.
std::string socketFileIn(const std::string& folder) {
    // A folder that can't be opened also gives the empty string, and with several sockets the last
    // one read wins, so callers keep one window per folder.
    std::string found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0)
                found = folder + "/" + name;
        }
        closedir(dir);
    }
    return found;
}

TEST(Rendezvous, SocketFileIsOwnerOnlyAndOneLeftByACrashedOwnerIsTakenOver) {
    testing_support::TemporaryFolder temp;
    const std::u16string className = uniqueClass("stale");
    std::string file;
    {
        Rendezvous owner(temp.path.string());
        ASSERT_TRUE(owner.publish(className, u"Vantrel"));
        // The path has to be read while the owner lives, because its destruction removes the file.
        file = socketFileIn(temp.path.string());
        ASSERT_FALSE(file.empty());
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(socketFileIn(temp.path.string()), "") << "a clean exit removes the file";

    // What a crashed owner leaves: the file bound, nobody listening.
    int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(dead, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which comes from the zeroed address.
    ASSERT_LT(file.size(), sizeof address.sun_path);
    file.copy(address.sun_path, file.size());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket does not unlink its file, so the path stays occupied.
    close(dead);

    Rendezvous next(temp.path.string());
    // The file's presence alone must not count as a window; publish then has to replace it.
    EXPECT_FALSE(next.find(className, u"Vantrel"));
    EXPECT_TRUE(next.publish(className, u"Vantrel"));
    Rendezvous other(temp.path.string());
    EXPECT_TRUE(other.find(className, u"Vantrel"));
}

TEST(Rendezvous, RuntimeFolderMustBePrivateToThisUser) {
    testing_support::TemporaryFolder temp;
    // The value is copied because setenv may invalidate the pointer; afterwards saved only tells
    // whether the variable was set.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    std::string savedValue = saved ? saved : "";

    chmod(temp.path.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", temp.path.c_str(), 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), temp.path.string());

    chmod(temp.path.c_str(), 0755);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), "") << "others may enter";
    chmod(temp.path.c_str(), 0700);

    setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), "");
    setenv("XDG_RUNTIME_DIR", temp.file("missing").c_str(), 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), "");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), "");

    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}

} // namespace
