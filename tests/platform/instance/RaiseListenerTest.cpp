// The running instance's listener on its own: who it answers, what it answers, and that it
// stops at once even while a client is in the middle of a request.
#include "instance/RaiseListener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "InstanceTestSupport.h"
#include "instance/IdleWait.h"
#include "instance/RaiseProtocol.h"
#include "instance/RaiseRequest.h"
#include "win/QuietThread.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

class RaiseListenerTest : public ::testing::Test {
protected:
  std::unique_ptr<RaiseListener> Listen(uid_t allowed, int readTimeoutMs = 500) {
    std::string why;
    UniqueFd fd = ListenOn(m_path, &why);
    EXPECT_TRUE(fd.Valid()) << why;
    return std::make_unique<RaiseListener>(
        std::move(fd), allowed,
        [this](std::string token) {
          const std::lock_guard lock(m_tokensMutex);
          m_tokens.push_back(std::move(token));
          ++m_raised;
        },
        readTimeoutMs);
  }

  // A raw client: connects, sends `request`, returns what came back before the peer closed.
  std::string Exchange(std::string_view request) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    const auto address = SocketAddress(m_path);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
      return "(no connection)";
    (void)!::send(fd.Get(), request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd.Get(), SHUT_WR);
    std::string answer;
    char buffer[64];
    for (ssize_t got; (got = ::recv(fd.Get(), buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, got);
    return answer;
  }

  TempDir m_temp;
  std::string m_path = m_temp.Path() + "/test.sock";
  std::atomic<int> m_raised = 0;
  std::mutex m_tokensMutex;
  std::vector<std::string> m_tokens;  // of each raise, in order
};

TEST_F(RaiseListenerTest, AnswersOnlyTheRaiseRequestAndPassesOnlyAValidToken) {
  auto listener = Listen(::geteuid());
  ASSERT_TRUE(listener->Running());
  const std::string longest(kMaxActivationTokenLength, 'x');
  struct Case {
    std::string request;
    std::string_view answer;
    std::string token;  // given to the raise
  };
  const Case cases[] = {
      // The request alone, as a start of the earlier version sends it.
      {"raise\n", "ok\n", ""},
      {"raise", "", ""},
      {"raise\nraise\n", "ok\n", ""},
      {"hello\n", "", ""},
      {"RAISE\n", "", ""},
      {"", "", ""},
      {"raise please\n", "", ""},
      {std::string("raise\0\n", 7), "", ""},
      {"token abc\nraise\n", "", ""},
      // With the token's line after it: startup-notification ids and activation tokens.
      {"raise\ntoken norvale-2140-host-norvale-0_TIME48151623\n", "ok\n",
       "norvale-2140-host-norvale-0_TIME48151623"},
      {"raise\ntoken 4b0a13c2-8d6f-4e1a-9c7b-2f5e6d7a8b9c\n", "ok\n",
       "4b0a13c2-8d6f-4e1a-9c7b-2f5e6d7a8b9c"},
      {"raise\ntoken " + longest + "\n", "ok\n", longest},
      {"raise\ntoken !~\n", "ok\n", "!~"},
      {"raise\ntoken a b\n", "ok\n", "a b"},  // printable, as the X11 back end takes its own
      // A token that is not one still raises, without it.
      {"raise\ntoken " + longest + "y\n", "ok\n", ""},
      {"raise\ntoken a\tb\n", "ok\n", ""},
      {"raise\ntoken abc\r\n", "ok\n", ""},
      {"raise\ntoken \xc3\xa9t\xc3\xa9\n", "ok\n", ""},
      {"raise\ntoken a\x7f\n", "ok\n", ""},
      {std::string("raise\ntoken a\0b\n", 16), "ok\n", ""},
      {"raise\ntoken \n", "ok\n", ""},
      {"raise\ntoken\n", "ok\n", ""},
      {"raise\nTOKEN abc\n", "ok\n", ""},
      {"raise\n token abc\n", "ok\n", ""},
      {"raise\ntoken abc", "ok\n", ""},  // the line never ended
      {"raise\nlater\ntoken abc\n", "ok\n", ""},
      {"raise\n" + std::string(100000, 'z'), "ok\n", ""},
      {"raise\ntoken " + std::string(100000, 'z') + "\n", "ok\n", ""},
  };
  std::vector<std::string> expectedTokens;
  for (const Case& c : cases) {
    EXPECT_EQ(Exchange(c.request), c.answer) << c.request.substr(0, 80);
    if (!c.answer.empty()) expectedTokens.push_back(c.token);
  }
  const std::lock_guard lock(m_tokensMutex);
  EXPECT_EQ(m_tokens, expectedTokens);
}

// The newcomer's side: a token goes with the request only when it is one, so an environment
// variable cannot add lines of its own.
TEST_F(RaiseListenerTest, NewcomerSendsOnlyAValidToken) {
  auto listener = Listen(::geteuid());
  const std::string tokens[] = {"norvale_TIME1234", "", "bad\ttoken", "a\nraise\ntoken evil",
                                std::string(kMaxActivationTokenLength + 1, 't')};
  for (const std::string& token : tokens)
    EXPECT_EQ(AskToRaise(m_path, ::geteuid(), 500, token), RaiseDelivery::Delivered) << token;
  ASSERT_TRUE(Eventually([&] { return m_raised == 5; }));
  listener.reset();
  EXPECT_EQ(m_tokens, (std::vector<std::string>{"norvale_TIME1234", "", "", "", ""}));
}

// A newcomer that says the request and then nothing more, without closing, raises once its time
// is up; one that says nothing at all does not.
TEST_F(RaiseListenerTest, ARequestWithoutItsEndRaisesWhenItsTimeIsUp) {
  auto listener = Listen(::geteuid(), 100);
  std::vector<UniqueFd> clients;
  for (std::string_view said : {"raise\n", "", "raise\ntok"}) {
    clients.emplace_back(::socket(AF_UNIX, SOCK_STREAM, 0));
    const auto address = SocketAddress(m_path);
    ASSERT_EQ(::connect(clients.back().Get(), reinterpret_cast<const sockaddr*>(&*address),
                        sizeof *address),
              0);
    ASSERT_EQ(::send(clients.back().Get(), said.data(), said.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(said.size()));
  }
  EXPECT_TRUE(Eventually([&] { return m_raised == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  listener.reset();
  EXPECT_EQ(m_tokens, (std::vector<std::string>{"", ""}));
}

// Where no helper thread can be started, the listener runs without answering (later starts
// then open on their own after their retries) and the waits between retries are made on the
// calling thread: the check goes on either way.
TEST_F(RaiseListenerTest, WithoutHelperThreadsTheCheckGoesOn) {
  platform::HelperThreadsFailToStart() = true;
  auto listener = Listen(::geteuid());
  EXPECT_FALSE(listener->Running());
  EXPECT_EQ(listener->StartFailure().rfind("the listener thread could not start: ", 0), 0u)
      << listener->StartFailure();
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::pair<std::thread::id, int>> waits;
  WaitAtIdlePriority([&](int ms) { waits.emplace_back(std::this_thread::get_id(), ms); }, 7);
  platform::HelperThreadsFailToStart() = false;
  listener.reset();  // returns at once: there is no thread to stop
  EXPECT_EQ(waits, (std::vector<std::pair<std::thread::id, int>>{{caller, 7}}));
  EXPECT_EQ(m_raised, 0);
}

// With every descriptor taken, the listener cannot make its stop pipe, and says that rather
// than blaming the thread. In a child, whose descriptor limit may be lowered without harm.
TEST_F(RaiseListenerTest, WithoutADescriptorForItsPipeItSaysSo) {
  std::string why;
  UniqueFd fd = ListenOn(m_path, &why);
  ASSERT_TRUE(fd.Valid()) << why;
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit few{16, 16};
    ::setrlimit(RLIMIT_NOFILE, &few);
    while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
    }
    RaiseListener listener(std::move(fd), ::geteuid(), {}, 500);
    const std::string expected =
        std::string("the listener's stop pipe could not be made: ") + std::strerror(EMFILE);
    ::_exit(!listener.Running() && listener.StartFailure() == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(RaiseListenerTest, RefusesAnotherUser) {
  // The listener expects a user we are not, as if the connection came from someone else.
  auto listener = Listen(::geteuid() + 1);
  EXPECT_EQ(Exchange("raise\n"), "");
  EXPECT_EQ(m_raised, 0);
}

TEST_F(RaiseListenerTest, ClientRefusesAListenerOfAnotherUser) {
  auto listener = Listen(::geteuid());
  EXPECT_EQ(AskToRaise(m_path, ::geteuid() + 1, 500), RaiseDelivery::Unreached);
  EXPECT_EQ(AskToRaise(m_path, ::geteuid(), 500), RaiseDelivery::Delivered);
  EXPECT_TRUE(Eventually([&] { return m_raised == 1; }));
  // The refused request reached nothing: only the second one raised.
  listener.reset();
  EXPECT_EQ(m_raised, 1);
}

TEST_F(RaiseListenerTest, FolderPathOfAnyLengthIsReached) {
  // Folders whose paths leave no room in a socket address for the file's, down to one that only
  // the kernel's path limit bounds; the file lands in the folder itself.
  for (std::size_t length : {std::size_t{78}, std::size_t{200}, std::size_t{3900}}) {
    std::string folder = m_temp.Path();
    while (folder.size() < length) {
      // Appended in two steps: GCC 12 at -O3 takes "/" + std::string(...) for an overlapping
      // copy (a false -Wrestrict inside std::string).
      const std::size_t part = std::min<std::size_t>(200, length - folder.size());
      folder += '/';
      folder.append(part, 'd');
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder.size();
    }
    m_path = folder + "/norvale-0123456789abcdef.sock";
    ASSERT_FALSE(SocketAddress(m_path)) << "the path fits a socket address";
    const int before = m_raised;
    {
      auto listener = Listen(::geteuid());
      ASSERT_TRUE(listener->Running());
      struct stat info {};
      ASSERT_EQ(::lstat(m_path.c_str(), &info), 0) << length;
      EXPECT_TRUE(S_ISSOCK(info.st_mode));
      EXPECT_EQ(info.st_mode & 07777, 0600u);
      EXPECT_EQ(AskToRaise(m_path, ::geteuid(), 500), RaiseDelivery::Delivered) << length;
      EXPECT_TRUE(Eventually([&] { return m_raised == before + 1; })) << length;
    }
    // Nothing is reached in a folder that is not there.
    EXPECT_EQ(AskToRaise(folder + "/missing/" + std::string(80, 'x'), ::geteuid(), 500),
              RaiseDelivery::Unreached);
  }
}

TEST_F(RaiseListenerTest, StopsAtOnceWhileAClientIsHalfWayThrough) {
  auto listener = Listen(::geteuid(), 60000);
  UniqueFd client(::socket(AF_UNIX, SOCK_STREAM, 0));
  const auto address = SocketAddress(m_path);
  ASSERT_EQ(::connect(client.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address),
            0);
  ASSERT_EQ(::send(client.Get(), "rai", 3, MSG_NOSIGNAL), 3);
  // Give the listener the moment it needs to take the connection and start reading.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  listener.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(m_raised, 0);
}

TEST_F(RaiseListenerTest, ReplacesAStaleSocketFileButNotAMissingFolder) {
  { auto first = Listen(::geteuid()); }
  // A socket file without a listener, as a killed instance leaves it.
  UniqueFd stale = ListenOn(m_path, nullptr);
  stale.Reset();
  std::string why;
  EXPECT_TRUE(ListenOn(m_path, &why).Valid()) << why;
  EXPECT_FALSE(ListenOn(m_temp.Path() + "/missing/test.sock", &why).Valid());
  EXPECT_FALSE(ListenOn(m_temp.Path() + "/" + std::string(120, 'x'), &why).Valid());
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace norvale::test
