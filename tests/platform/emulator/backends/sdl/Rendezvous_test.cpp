/*
 * Checks how copies of a program run by one user meet through a socket file in a folder, and which
 * folders may be used for that. A Rendezvous is built on a folder: one object claims or publishes
 * a window by class name and title, and others then find it or ask it to come forward. The
 * parameterised tests run this exchange in two kinds of folder; the plain ones first lay out
 * files, folders and sockets and then check what is accepted or refused. The folder chosen by
 * ownFolderIn is handed on even when it is empty, and a claim must then fail. The tests that act
 * as other users need root and skip themselves without it.
 */
#include "emulator/backends/sdl/Rendezvous.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using emulator::sdl::ownFolderIn;
using emulator::sdl::Rendezvous;

// Names that no running program uses, different for each test process.
std::u16string uniqueClass(const char* what) {
    std::string name = std::string("RendezvousTest-") + what + "-" + std::to_string(getpid());
    // Widens byte by byte, which gives the right UTF-16 only for ASCII, so what must stay ASCII.
    return std::u16string(name.begin(), name.end());
}

// Both kinds of place: the private runtime folder, and this user's own folder in a shared one
// that is sticky like /tmp.
class RendezvousPlaces : public testing::TestWithParam<bool> {
  protected:
    // With the parameter false the temporary folder itself is used and own stays empty; with true
    // own becomes the folder that ownFolderIn picks inside a shared one.
    void SetUp() override {
        if (!GetParam()) {
            return;
        }
        const std::string shared = temp.file("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        // The umask cuts the mode given to mkdir, so the bits for all users and the sticky bit
        // need a chmod of their own.
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        own = ownFolderIn(shared);
        ASSERT_FALSE(own.empty());
    }
    std::string folder() const { return GetParam() ? own : temp.path.string(); }
    testing_support::TemporaryFolder temp;
    std::string own;
};

// Two objects in one process stand in for two processes. The steps build on each other: nothing is
// found before the publish, and each later check relies on the requests made or taken so far.
TEST_P(RendezvousPlaces, SecondProcessFindsTheFirstAndAsksItForward) {
    const std::u16string className = uniqueClass("find");
    Rendezvous first(folder());
    Rendezvous second(folder());
    EXPECT_FALSE(second.find(className, u"Vantrel"));

    ASSERT_TRUE(first.publish(className, u"Vantrel"));
    EXPECT_TRUE(second.find(className, u"Vantrel"));
    // The title is part of the match: the same class under another title is not the same window.
    EXPECT_FALSE(second.find(className, u"Other title"));
    EXPECT_FALSE(second.publish(className, u"Vantrel")) << "only one owner per window";

    // Must come before the request below, since taking a request uses it up and would hide whether
    // find had left one.
    EXPECT_FALSE(first.takeComeForwardRequests()) << "finding alone asks nothing";
    EXPECT_TRUE(second.askToComeForward(className, u"Vantrel"));
    EXPECT_TRUE(first.takeComeForwardRequests());
    EXPECT_FALSE(first.takeComeForwardRequests()) << "each request is taken once";
}

// The inner block ends the owner's life. The find inside it shows that the window was visible
// first, so the failures afterwards come from the owner going and not from a publish that never
// worked.
TEST_P(RendezvousPlaces, WindowIsGoneWhenItsOwnerIs) {
    const std::u16string className = uniqueClass("gone");
    Rendezvous other(folder());
    {
        Rendezvous owner(folder());
        ASSERT_TRUE(owner.publish(className, u"Vantrel"));
        ASSERT_TRUE(other.find(className, u"Vantrel"));
    }
    EXPECT_FALSE(other.find(className, u"Vantrel"));
    EXPECT_FALSE(other.askToComeForward(className, u"Vantrel"));
    // A third object takes the name, which shows that nothing of the first owner still holds it.
    Rendezvous next(folder());
    EXPECT_TRUE(next.publish(className, u"Vantrel"));
}

TEST_P(RendezvousPlaces, OfClaimsMadeTogetherExactlyOneWins) {
    constexpr int kClaimants = 8;
    for (int round = 0; round < 20; ++round) {
        // A class name for each round, so that no round depends on how the one before it was
        // cleaned up.
        const std::u16string className = uniqueClass(("race" + std::to_string(round)).c_str());
        std::vector<std::unique_ptr<Rendezvous>> places;
        for (int i = 0; i < kClaimants; ++i) {
            places.push_back(std::make_unique<Rendezvous>(folder()));
        }
        // Sized beforehand, so each thread writes only its own element and needs no lock. Starting
        // at Failed means a claim that gave no result counts as neither Ours nor Theirs.
        std::vector<Rendezvous::Claim> claims(kClaimants, Rendezvous::Claim::Failed);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kClaimants; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                // Each thread counts itself in and spins until all eight have, so the claims begin
                // as close together as possible. The objects were built earlier to keep their
                // construction out of the race.
                while (ready < kClaimants) {
                }
                claims[i] = places[i]->claim(className, u"Vantrel");
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(std::count(claims.begin(), claims.end(), Rendezvous::Claim::Ours), 1)
            << "round " << round;
        // One Ours and seven Theirs make up all eight claims, which leaves no room for a Failed.
        EXPECT_EQ(std::count(claims.begin(), claims.end(), Rendezvous::Claim::Theirs),
                  kClaimants - 1)
            << "round " << round;
        auto winner = std::find(claims.begin(), claims.end(), Rendezvous::Claim::Ours);
        // The counts above are only expectations and let the test go on, so there may be no winner
        // to look up here.
        if (winner != claims.end()) {
            Rendezvous& owner = *places[winner - claims.begin()];
            // The holder may claim again and still gets Ours, and its claim does not stand in the
            // way of its own publish.
            EXPECT_EQ(owner.claim(className, u"Vantrel"), Rendezvous::Claim::Ours) << "kept";
            EXPECT_TRUE(owner.publish(className, u"Vantrel")) << "the claimed window is published";
        }
    }
}

// Bool() runs each test with false and with true; the function turns these into readable endings
// for the test names.
INSTANTIATE_TEST_SUITE_P(Places, RendezvousPlaces, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OwnFolderInASharedOne" : "RuntimeFolder";
                         });

// The one socket file in folder, or empty.
std::string socketFileIn(const std::string& folder) {
    std::string found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // The length check comes first so that the subtraction cannot wrap, and it also passes
            // over a file named just ".sock". With several matches the last one listed would be
            // returned.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) {
                found = folder + "/" + name;
            }
        }
        closedir(dir);
    }
    return found;
}

// A live owner is used first to learn the path of the socket file; the same path is then bound
// again by hand to play the crashed owner.
TEST(Rendezvous, SocketFileIsOwnerOnlyAndOneLeftByACrashedOwnerIsTakenOver) {
    testing_support::TemporaryFolder temp;
    const std::u16string className = uniqueClass("stale");
    std::string file;
    {
        Rendezvous owner(temp.path.string());
        ASSERT_TRUE(owner.publish(className, u"Vantrel"));
        file = socketFileIn(temp.path.string());
        ASSERT_FALSE(file.empty());
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(socketFileIn(temp.path.string()), "") << "a clean exit removes the file";

    // What a crashed owner leaves: the file bound, nobody listening.
    int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(dead, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be strictly shorter than sun_path, so that at least one zero of the cleared
    // address is left to end it.
    ASSERT_LT(file.size(), sizeof address.sun_path);
    file.copy(address.sun_path, file.size());
    // Binding creates the file. As listen is never called, a connection to it is refused, just as
    // after a crash.
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound Unix socket does not remove its file, so the path stays behind.
    close(dead);

    Rendezvous next(temp.path.string());
    // The file exists at this point, so find must not take its mere presence for a running owner.
    EXPECT_FALSE(next.find(className, u"Vantrel"));
    // A plain bind to an existing path fails, so publishing has to clear the dead file away first.
    // The find below shows that the new socket can really be reached.
    EXPECT_TRUE(next.publish(className, u"Vantrel"));
    Rendezvous other(temp.path.string());
    EXPECT_TRUE(other.find(className, u"Vantrel"));
}

// Without a runtime folder that is this user's alone (and short enough for a socket's name), the
// user's own folder under /tmp.
TEST(Rendezvous, RuntimeFolderMustBePrivateToThisUser) {
    testing_support::TemporaryFolder temp;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied now because the setenv calls below may invalidate the pointer from getenv; after
    // this, saved serves only to tell whether the variable was set.
    std::string savedValue = saved ? saved : "";
    const std::string fallback = ownFolderIn("/tmp");
    ASSERT_FALSE(fallback.empty());

    chmod(temp.path.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", temp.path.c_str(), 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), temp.path.string());

    chmod(temp.path.c_str(), 0755);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), fallback) << "others may enter";
    // Made private again so that the folder nested in it below is refused for its length and not
    // for its surroundings.
    chmod(temp.path.c_str(), 0700);

    // This folder is private too, so only its length speaks against it: on Linux sun_path has 108
    // bytes, and this one name takes 80 of them before the rest of the path and the socket's own
    // name.
    const std::string deep = temp.file(std::string(80, 'd'));
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), fallback) << "too long for a socket";

    // What a relative path names depends on the working directory, so copies started in different
    // places would not meet there.
    setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), fallback);
    setenv("XDG_RUNTIME_DIR", temp.file("missing").c_str(), 1);
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(emulator::sdl::privateRuntimeFolder(), fallback);

    // If the variable was not set at the start, the unsetenv above has already restored that.
    if (saved) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    }
}

// Uses lstat, so a link is reported as itself and cannot pass for the folder it points to. The
// mask keeps the sticky and set-id bits; -1 means nothing could be read at that path.
int modeOf(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// The mode is set last and by chmod, so the umask has no say in it. Another owner also gets a
// group of the same number, and giving a folder away needs root. A failed assertion leaves only
// this helper, and the caller goes on.
void makeFolder(const std::string& path, mode_t mode, uid_t owner) {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chown(path.c_str(), owner, owner == getuid() ? getgid() : owner), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// The user's own folder is made where no one else can replace it, and is used only when it is
// the user's alone; what another user (or the user, by mistake) put there is never used.
TEST(Rendezvous, OwnFolderIsUsedOnlyWhereNoOneElseCanHaveMadeOrReplaceIt) {
    const uid_t me = getuid();
    const uid_t stranger = testing_support::kStranger;
    const bool strangers = testing_support::canMakeStrangersFiles();
    // Without root a chown to user 0 would fail, so the parents then belong to this user and those
    // cases can still run.
    const uid_t root = strangers ? 0 : me; // who owns /tmp, where only root can give files away
    using Taking = std::function<void(const std::string& own)>;
    const Taking nothing = [](const std::string&) {};
    struct Case {
        const char* what;
        int parentMode; // -1: no parent folder
        uid_t parentOwner;
        Taking taken; // what holds the user's folder's name beforehand
        bool used;
        // Only the rows that give something to a stranger set this; the others run for any user.
        bool needsStranger = false;
    };
    const Case cases[] = {
        {"a sticky folder that all may write to, like /tmp", 01777, root, nothing, true},
        {"a folder of this user's", 0700, me, nothing, true},
        {"an earlier own folder", 01777, root,
         [&](const std::string& own) { makeFolder(own, 0700, me); }, true},
        {"a folder that all may write to, not sticky", 0777, root, nothing, false},
        {"no folder", -1, root, nothing, false},
        {"the name taken by a link to a private folder of this user's", 01777, root,
         [&](const std::string& own) {
             // The folder behind the link would pass by itself, being private and this user's, so
             // the link is the only ground for refusing it.
             makeFolder(own + "-elsewhere", 0700, me);
             ASSERT_EQ(symlink((own + "-elsewhere").c_str(), own.c_str()), 0);
         },
         false},
        {"the name taken by a folder of this user's that others may enter", 01777, root,
         [&](const std::string& own) { makeFolder(own, 0755, me); }, false},
        {"the name taken by a file", 01777, root,
         [](const std::string& own) { std::ofstream(own) << "not a folder"; }, false},
        {"the name taken by a stranger's private folder", 01777, root,
         [&](const std::string& own) { makeFolder(own, 0700, stranger); }, false, true},
        {"a sticky folder of a stranger's, who may rename what is in it", 01777, stranger, nothing,
         false, true},
    };
    for (const Case& c : cases) {
        if (c.needsStranger && !strangers) {
            continue; // only root can give a file to another user
        }
        testing_support::TemporaryFolder temp;
        const std::string parent = temp.file("shared");
        // Spells out the name that ownFolderIn is expected to choose: for user 1000 it ends in
        // shared/handheld-1000.
        const std::string own = parent + "/handheld-" + std::to_string(me);
        // With -1 the parent stays missing, and ownFolderIn must refuse it rather than create it.
        if (c.parentMode >= 0) {
            makeFolder(parent, static_cast<mode_t>(c.parentMode), c.parentOwner);
        }
        // Has to run before ownFolderIn, so that the name is already occupied when the choice is
        // made.
        c.taken(own);
        const std::string folder = ownFolderIn(parent);
        EXPECT_EQ(folder, c.used ? own : "") << c.what;
        // Holds for a folder just made as well as for one kept from earlier.
        if (c.used) {
            EXPECT_EQ(modeOf(own), 0700) << c.what;
        }
        // The refusal must carry through: built on an empty folder name, a Rendezvous answers
        // Failed instead of claiming somewhere else. The object is a temporary, so a claim it wins
        // ends with this statement.
        EXPECT_EQ(Rendezvous(folder).claim(uniqueClass("own"), u"Vantrel"),
                  c.used ? Rendezvous::Claim::Ours : Rendezvous::Claim::Failed)
            << c.what;
    }
}

// What a copy of the program listens on, in a shared folder made as /tmp is, and the name its
// socket takes there.
struct SharedPlace {
    // The members below are initialised before this body runs, temp first because the paths are
    // made from it. Results are not checked here; the tests check that socketName was found.
    SharedPlace() {
        chmod(temp.path.c_str(), 0755); // the stranger's and the player's way in
        mkdir(shared.c_str(), 0700);
        chmod(shared.c_str(), 01777);
        mkdir(scratch.c_str(), 0700);
        Rendezvous probe(scratch);
        probe.publish(className, u"Vantrel");
        // Read while probe is still alive, since its end removes the file. The tests count on a
        // socket for the same window having this same name in any other folder.
        socketName = fs::path(socketFileIn(scratch)).filename().string();
    }
    // Builds the path for any user without touching the disk, whereas ownFolderIn works for the
    // calling user and may create the folder.
    std::string ownFolderOf(uid_t user) const {
        return shared + "/handheld-" + std::to_string(user);
    }

    testing_support::TemporaryFolder temp;
    const std::string shared = temp.file("tmp");
    const std::string scratch = temp.file("scratch");
    const std::u16string className = uniqueClass("users");
    std::string socketName;
};

// A listening socket at path, such as a squatter would leave for the player to connect to.
int listenAt(const std::string& path) {
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most one byte less than the array is copied, so the cleared last byte ends the path; a
    // longer path would be cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // Connections wait in the backlog until they are accepted, so a test can look afterwards
    // whether anyone called. The socket does not block, so that look returns at once when nobody
    // did.
    if (listener >= 0 &&
        (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
         listen(listener, 16) != 0)) {
        close(listener);
        return -1;
    }
    return listener;
}

// A stranger got to the player's folder name first: the player's copy meets no one (and plays,
// since it is then the only copy it knows of) rather than taking the stranger's socket there for
// its running copy, and never connects to it.
TEST(Rendezvous, AStrangersFolderInThePlayersPlaceIsNeverUsed) {
    // The squatter listens under exactly the name the player's copy would look for. The player
    // then tries to find and claim, and the squatter's queue shows whether it ever connected.
    if (!testing_support::canMakeStrangersFiles()) {
        GTEST_SKIP() << "needs root, to act as a player and give files to a stranger";
    }
    const uid_t stranger = testing_support::kStranger;
    struct Case {
        const char* what;
        mode_t mode;
        bool linked; // the name is a link to the stranger's folder
    };
    const Case cases[] = {
        {"a stranger's folder that all may enter and write to", 0777, false},
        {"a stranger's private folder", 0700, false},
        {"a link to a stranger's folder that all may enter", 0777, true},
    };
    for (const Case& c : cases) {
        SharedPlace place;
        ASSERT_FALSE(place.socketName.empty());
        const std::string name = place.ownFolderOf(testing_support::playerId());
        // In the linked case the real folder lies elsewhere and the player's name only points to
        // it; otherwise the stranger's folder sits at that name itself.
        const std::string strangers = c.linked ? place.temp.file("strangers") : name;
        makeFolder(strangers, c.mode, stranger);
        if (c.linked) {
            ASSERT_EQ(symlink(strangers.c_str(), name.c_str()), 0);
        }
        const int squatter = listenAt(strangers + "/" + place.socketName);
        ASSERT_GE(squatter, 0);
        ASSERT_EQ(chown((strangers + "/" + place.socketName).c_str(), stranger, stranger), 0);
        // Connecting needs write permission on the socket file, so this opens it to all. Where the
        // folder can be entered, only the player's own refusal then keeps it away.
        chmod((strangers + "/" + place.socketName).c_str(), 0777);

        const std::string wrong = testing_support::asPlayer(place.scratch, [&]() -> std::string {
            const std::string folder = ownFolderIn(place.shared);
            if (!folder.empty()) {
                return "took '" + folder + "' for its own";
            }
            // The folder name is empty here, and the checks go on to show that neither find nor
            // claim turns to the stranger's socket by another way.
            Rendezvous copy(folder);
            if (copy.find(place.className, u"Vantrel")) {
                return "found a running copy";
            }
            if (copy.claim(place.className, u"Vantrel") != Rendezvous::Claim::Failed) {
                return "claimed the window in the stranger's place";
            }
            return "";
        });
        EXPECT_EQ(wrong, "") << c.what;
        const int caller = accept4(squatter, nullptr, nullptr, SOCK_CLOEXEC);
        // Saved at once, because the expectation and its message may change errno.
        const int reason = errno;
        EXPECT_LT(caller, 0) << c.what << ": the player connected to the stranger";
        // EAGAIN means that the queue was empty; another error would mean the listener was broken
        // and the check above proved nothing.
        EXPECT_EQ(reason, EAGAIN) << c.what;
        close(squatter);
    }
}

// The names of this process's unix sockets that have one, as /proc/net/unix lists them ("@" for
// the abstract namespace).
std::vector<std::string> namedSocketsOfThisProcess() {
    std::set<std::string> inodes;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // A descriptor can be gone by the time its link is read, the one used for this listing
        // among them; the error code makes that a skipped entry rather than an exception.
        std::error_code failed;
        const std::string target = fs::read_symlink(entry.path(), failed).string();
        if (!failed && target.rfind("socket:[", 0) == 0) {
            // Cuts the number out of the link: "socket:[12345]" has 14 characters, so 5 are taken
            // from position 8, giving "12345".
            inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    std::vector<std::string> names;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        // A socket without a name has no eighth field, so name stays empty and the line is passed
        // over below. Reading by fields also ends a name at its first space.
        std::string slot, references, protocol, flags, type, state, inode, name;
        fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> name;
        if (inodes.count(inode) != 0 && !name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// With the player's copy running in the player's own folder, a stranger can neither reach it nor
// take its name, and is never taken for it; the player's own second copy still finds it.
TEST(Rendezvous, AStrangerCannotReachOrTakeThePlayersRunningCopy) {
    // Two pipes keep the order: the owner thread publishes as the player and reports ready, the
    // stranger makes its attempts while that copy runs, and only then may the owner go on to check
    // what reached it.
    if (!testing_support::canMakeStrangersFiles()) {
        GTEST_SKIP() << "needs root, to act as a player and as a stranger";
    }
    SharedPlace place;
    ASSERT_FALSE(place.socketName.empty());
    const std::string players = place.ownFolderOf(testing_support::playerId());
    // ready carries word from the owner to the test, proceed from the test back to the owner.
    int ready[2], proceed[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(proceed), 0);
    std::string ownerWrong = "did not run";
    std::thread owner([&] {
        ownerWrong = testing_support::asPlayer(place.scratch, [&]() -> std::string {
            Rendezvous first(ownFolderIn(place.shared));
            std::string wrong;
            if (!first.publish(place.className, u"Vantrel")) {
                wrong = "could not publish";
            }
            for (const std::string& name : namedSocketsOfThisProcess()) {
                // The slash is part of the prefix, so the folder of user 10 does not match that of
                // user 100. A name in the abstract namespace begins with "@" and so counts as
                // outside.
                if (name.rfind(players + "/", 0) != 0) {
                    wrong += " listens on '" + name + "', outside its own folder";
                }
            }
            char signal = 'r';
            // The write says that the window is published; the read then holds this copy alive
            // until the stranger has finished.
            if (write(ready[1], &signal, 1) != 1 || read(proceed[0], &signal, 1) != 1) {
                return "lost the test";
            }
            // Must be asked before the second copy sends its own request, or the two could not be
            // told apart.
            if (first.takeComeForwardRequests()) {
                wrong += " was asked to come forward by the stranger";
            }
            Rendezvous second(ownFolderIn(place.shared));
            // The parts run from left to right: the second copy sees the window as taken, asks for
            // it, and only then does the first look for that request.
            if (second.claim(place.className, u"Vantrel") != Rendezvous::Claim::Theirs ||
                !second.askToComeForward(place.className, u"Vantrel") ||
                !first.takeComeForwardRequests()) {
                wrong += " was not found by the player's second copy";
            }
            return wrong;
        });
        // If the owner returned before reporting, the test would wait for ever on its read; this
        // byte releases it. In a normal run it is an extra byte that nobody reads.
        char signal = 'r';
        (void)!write(ready[1], &signal, 1); // the owner could not tell
    });
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);

    const std::string strangerWrong = testing_support::asStranger([&]() -> std::string {
        std::string wrong;
        const int caller = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        (players + "/" + place.socketName).copy(address.sun_path, sizeof address.sun_path - 1);
        // A bare connect, without Rendezvous, tests what the folder's permissions alone keep out.
        if (connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            wrong += " connected to the player's copy;";
        }
        close(caller);
        // Given the player's folder directly, since ownFolderIn would lead the stranger to a
        // folder under its own number.
        Rendezvous intruder(players);
        if (intruder.find(place.className, u"Vantrel") ||
            intruder.askToComeForward(place.className, u"Vantrel")) {
            wrong += " reached the player's copy through its folder;";
        }
        // Theirs or Failed would both do here; only winning the name is wrong.
        if (intruder.claim(place.className, u"Vantrel") == Rendezvous::Claim::Ours) {
            wrong += " took the window's name in the player's folder;";
        }
        // Its own copy, in its own folder, is its own business.
        Rendezvous own(ownFolderIn(place.shared));
        // The class and title are the same as the player's, but the folder differs by user, so
        // both copies can hold their windows at once.
        if (own.claim(place.className, u"Vantrel") != Rendezvous::Claim::Ours) {
            wrong += " could not run its own copy;";
        }
        return wrong;
    });
    // Sent whatever the stranger found, because the owner waits for this byte and the join below
    // waits for the owner.
    ASSERT_EQ(write(proceed[1], &signal, 1), 1);
    owner.join();
    // Closed only after the join, as the owner thread uses two of these ends. ownerWrong, too, is
    // written by that thread and may be read only from here on.
    for (int end : {ready[0], ready[1], proceed[0], proceed[1]}) {
        close(end);
    }
    EXPECT_EQ(strangerWrong, "");
    EXPECT_EQ(ownerWrong, "");
}

} // namespace
