// The runtime folder: which folders count as private, and the fallback to a folder of our own.
#include "instance/RuntimeFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "InstanceTestSupport.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

namespace fs = std::filesystem;

// Runs IsPrivateFolder and ResolveRuntimeFolder against real folders, links and files made under a
// temporary directory. Each test plants what it needs there, calls one of the two, and compares
// the answer with what is left on disk. The temporary directory also serves as the tmp root, so
// the fallback folder is looked for at norvale- plus the effective user id inside it. ModeOf reads
// modes with lstat, so a link shows as a link, and gives 0 for a missing path, which fails the
// directory and permission checks.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class RuntimeFolderTest : public ::testing::Test {
protected:
  // A folder inside the temporary one, made with exactly `mode`.
  std::string MakeFolder(const std::string& name, mode_t mode) {
    const std::string path = m_temp.Path() + "/" + name;
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
    // mkdir filters its mode through the umask, chmod does not: under umask 022 a wanted 0777
    // would otherwise end up as 0755.
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  std::string Temp() const { return m_temp.Path(); }

  TempDir m_temp;
};

TEST_F(RuntimeFolderTest, OnlyOurOwnClosedRealDirectoryIsPrivate) {
  const uid_t me = ::geteuid();
  const std::string good = MakeFolder("good", 0700);
  struct Case {
    const char* what;
    // Run only when its case is reached. Cases that share `good` return the existing folder,
    // because a second mkdir of the same name would fail.
    std::function<std::string()> make;
    uid_t owner;
    bool accepted;
  };
  // The refused modes show that a single group or other bit is enough, as in 0701, while 0500
  // passes with the owner's write bit missing.
  const Case cases[] = {
      {"ours, 0700", [&] { return good; }, me, true},
      {"ours, 0500", [&] { return MakeFolder("readonly", 0500); }, me, true},
      {"0777", [&] { return MakeFolder("open", 0777); }, me, false},
      {"0750", [&] { return MakeFolder("group", 0750); }, me, false},
      {"0701", [&] { return MakeFolder("other-x", 0701); }, me, false},
      {"0710", [&] { return MakeFolder("group-x", 0710); }, me, false},
      {"sticky 1777", [&] { return MakeFolder("sticky", 01777); }, me, false},
      {"someone else's", [&] { return good; }, me + 1, false},
      {"a link to a good folder",
       [&] {
         // The target passes on its own in the first case, so the refusal here can only come from
         // the link.
         const std::string link = Temp() + "/link";
         fs::create_symlink(good, link);
         return link;
       },
       me, false},
      {"a file",
       [&] {
         const std::string file = Temp() + "/file";
         ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
         return file;
       },
       me, false},
      {"missing", [&] { return Temp() + "/missing"; }, me, false},
      {"relative", [] { return std::string("relative/folder"); }, me, false},
      {"empty", [] { return std::string(); }, me, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(IsPrivateFolder(c.make(), c.owner, &why), c.accepted) << c.what;
    // A reason is given exactly when the folder is refused; `why` is new in each round, so no
    // earlier text can satisfy this.
    EXPECT_EQ(why.empty(), c.accepted) << c.what << ": " << why;
  }
}

TEST_F(RuntimeFolderTest, RefusesAFolderThatIsReallySomeoneElses) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const std::string theirs = MakeFolder("theirs", 0700);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  std::string why;
  // One folder, two expected owners: the answer follows the id passed in, not the user running the
  // process.
  EXPECT_FALSE(IsPrivateFolder(theirs, ::geteuid(), &why));
  EXPECT_TRUE(IsPrivateFolder(theirs, 65534, &why));
}

TEST_F(RuntimeFolderTest, UsesXdgRuntimeDirWhenPrivate) {
  const std::string xdg = MakeFolder("xdg", 0700);
  std::string why;
  EXPECT_EQ(ResolveRuntimeFolder(xdg.c_str(), Temp(), ::geteuid(), &why), xdg);
  // A usable XDG folder must not leave an unused fallback folder behind.
  EXPECT_FALSE(fs::exists(Temp() + "/norvale-" + std::to_string(::geteuid())));
}

TEST_F(RuntimeFolderTest, FallsBackToAPrivateFolderOfOurOwn) {
  const std::string open = MakeFolder("open", 0777);
  const std::string own = Temp() + "/norvale-" + std::to_string(::geteuid());
  // Each case starts without the folder and with a different umask, which must not matter.
  struct Case {
    const char* xdg;
    mode_t umask;
  };
  // Umask 0777 is the hardest case: mkdir with 0700 would then yield mode 0, so the 0700 expected
  // below cannot come from mkdir alone.
  const Case cases[] = {{nullptr, 022}, {"", 0}, {"relative/run", 077}, {open.c_str(), 0777}};
  for (const Case& c : cases) {
    fs::remove_all(own);
    // The umask belongs to the whole process, so it is put back right after the call, before
    // anything else is created.
    const mode_t saved = ::umask(c.umask);
    std::string why;
    const auto folder = ResolveRuntimeFolder(c.xdg, Temp(), ::geteuid(), &why);
    ::umask(saved);
    EXPECT_EQ(folder, own) << (c.xdg ? c.xdg : "(unset)") << ": " << why;
    EXPECT_EQ(ModeOf(own) & 07777, 0700u) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_TRUE(S_ISDIR(ModeOf(own)));
  }
  // A folder of ours from an earlier run is used again as it is.
  std::string why;
  EXPECT_EQ(ResolveRuntimeFolder(nullptr, Temp(), ::geteuid(), &why), own);
}

TEST_F(RuntimeFolderTest, GivesUpWhenTheFallbackIsNotSafe) {
  const std::string own = Temp() + "/norvale-" + std::to_string(::geteuid());
  const std::string good = MakeFolder("good", 0700);
  // The plants return void because ASSERT_EQ leaves its function with a plain return; a failure
  // there ends the plant, not the test.
  const std::function<void()> plants[] = {
      [&] {
        ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
        ::chmod(own.c_str(), 0777);
      },
      [&] { fs::create_symlink(good, own); },
      [&] { ::close(::open(own.c_str(), O_CREAT | O_WRONLY, 0600)); },
  };
  for (const auto& plant : plants) {
    // remove_all deletes a link itself and does not follow it, so `good` outlives the round that
    // links to it.
    fs::remove_all(own);
    plant();
    std::string why;
    EXPECT_EQ(ResolveRuntimeFolder(nullptr, Temp(), ::geteuid(), &why), std::nullopt);
    EXPECT_FALSE(why.empty());
  }
  // Nothing was changed on what was planted: the link still points where it did.
  fs::remove_all(own);
  fs::create_symlink(good, own);
  std::string why;
  ResolveRuntimeFolder(nullptr, Temp(), ::geteuid(), &why);
  EXPECT_EQ(ModeOf(good) & 07777, 0700u);
  EXPECT_TRUE(fs::is_symlink(own));
  // With no tmp root at all there is nothing to fall back to.
  EXPECT_EQ(ResolveRuntimeFolder(nullptr, Temp() + "/missing", ::geteuid(), &why), std::nullopt);
}

}  // namespace
}  // namespace norvale::test
