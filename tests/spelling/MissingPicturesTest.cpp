// The Morse lamp and the sign slideshow when a picture cannot be loaded: the control shows no
// picture where that one would be, the rhythm is unchanged, and nothing is leaked or left
// pointing at a released picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "afx/AfxApp.h"
#include "gdi/GdiInternal.h"
#include "resource/ResFile.h"
#include "resource/ResourceSets.h"
#include "win/LittleEndian.h"

namespace norvale::test {
namespace {

using platform::resource::ResEntry;
using platform::resource::ResName;

// While it lives, the program loads its resources from a copy of its own in which the given
// bitmaps are renamed out of reach.
class PicturesMissing {
public:
  explicit PicturesMissing(std::vector<int> ids) {
    const std::span<const std::uint8_t> file = platform::resource::EmbeddedResFile();
    m_bytes.assign(file.begin(), file.end());
    std::vector<ResEntry> entries;
    EXPECT_EQ(platform::resource::ParseResFile(file, &entries), platform::resource::ResError::None);
    int renamed = 0;
    for (const ResEntry& entry : entries) {
      if (entry.type != ResName::Id(RT_BITMAP_N) || !entry.name.IsId()) continue;
      if (std::find(ids.begin(), ids.end(), entry.name.id()) == ids.end()) continue;
      // With a numeric type and name the header is 32 bytes, the name's id at its offset 14.
      const std::size_t header = static_cast<std::size_t>(entry.data.data() - file.data()) - 32;
      EXPECT_EQ(platform::ReadU32(m_bytes, header + 4), 32u);
      const WORD unused = static_cast<WORD>(entry.name.id() + 1000);
      m_bytes[header + 14] = static_cast<std::uint8_t>(unused & 0xFF);
      m_bytes[header + 15] = static_cast<std::uint8_t>(unused >> 8);
      ++renamed;
    }
    EXPECT_EQ(renamed, static_cast<int>(ids.size()));
    m_resources = platform::resource::OpenResFile(m_bytes);
    EXPECT_NE(m_resources, nullptr);
    AfxSetResourceHandle(m_resources);
  }
  ~PicturesMissing() {
    AfxSetResourceHandle(nullptr);
    platform::resource::CloseResFile(m_resources);
  }
  PicturesMissing(const PicturesMissing&) = delete;
  PicturesMissing& operator=(const PicturesMissing&) = delete;

private:
  std::vector<std::uint8_t> m_bytes;
  HINSTANCE m_resources = nullptr;
};

// The live drawing objects before an action, and the picture control and the live objects once
// the program is at rest again afterwards.
struct Observed {
  int liveBefore = 0;
  int liveAfter = 0;
  HGDIOBJ held = nullptr;
  bool heldLive = false;
};

// Looks at the program at `before` and at `after` (ms), then closes it and runs the whole script.
Observed RunAndObserve(ProgramRun& run, std::uint64_t before, std::uint64_t after) {
  Observed o;
  run.Probe(before, [&] { o.liveBefore = platform::gdi::LiveObjectCount(); });
  run.Probe(after, [&] {
    o.held = ProgramRun::HeldPicture();
    o.heldLive = platform::gdi::IsLiveObject(o.held);
    o.liveAfter = platform::gdi::LiveObjectCount();
  });
  run.Close(after + 10);
  run.Run();
  return o;
}

std::vector<std::uint32_t> Durations(const ProgramRun& run) {
  std::vector<std::uint32_t> d;
  for (const auto& s : run.Clock().Sleeps()) d.push_back(s.duration);
  return d;
}

// "a" is ". -": lit 100, dark 300, dark 300 for the space, lit 300, dark 300.
const std::vector<std::uint32_t> kRhythmOfA{100, 300, 300, 300, 300};

// Plays "a" twice, looking before the first and after the second.
Observed PlayATwice(ProgramRun& run) {
  run.Type(0, u"a");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 0);
  run.ClickControl(30, IDC_BTN_MORSE);
  run.ClickControl(2000, IDC_BTN_MORSE);
  return RunAndObserve(run, 25, 4000);
}

TEST(MissingPictures, LitLampMissingLeavesTheFlashesBlankInTheirRhythm) {
  PicturesMissing missing({IDB_LAMP_ON});
  ProgramRun run;
  const Observed o = PlayATwice(run);
  std::vector<std::uint32_t> twice = kRhythmOfA;
  twice.insert(twice.end(), kRhythmOfA.begin(), kRhythmOfA.end());
  ASSERT_EQ(Durations(run), twice);
  const auto& sleeps = run.Clock().Sleeps();
  for (std::size_t i = 0; i < sleeps.size(); ++i) {
    const bool lit = i % 5 == 0 || i % 5 == 3;
    const std::uint64_t mid = sleeps[i].start + sleeps[i].duration / 2;
    if (lit) {
      EXPECT_TRUE(run.NoPictureShownAt(mid)) << "sleep " << i;
    } else {
      EXPECT_TRUE(run.PictureShownAt(mid, IDB_LAMP_OFF)) << "sleep " << i;
    }
  }
  EXPECT_TRUE(o.heldLive);
  EXPECT_EQ(o.liveAfter, o.liveBefore);
}

TEST(MissingPictures, UnlitLampMissingLeavesTheControlEmptyBetweenAndAfter) {
  PicturesMissing missing({IDB_LAMP_OFF});
  ProgramRun run;
  const Observed o = PlayATwice(run);
  ASSERT_EQ(Durations(run).size(), 10u);
  const auto& sleeps = run.Clock().Sleeps();
  EXPECT_TRUE(run.PictureShownAt(sleeps[0].start, IDB_LAMP_ON));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[1].start));
  EXPECT_TRUE(run.PictureShownAt(sleeps[3].start + 299, IDB_LAMP_ON));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[9].start + 299));
  EXPECT_EQ(o.held, nullptr);
  EXPECT_EQ(o.liveAfter, o.liveBefore);
}

TEST(MissingPictures, SlideshowKeepsTheWaitOfAMissingSignAndEndsWithoutALamp) {
  PicturesMissing missing({IDB_SIGN_B, IDB_LAMP_OFF});
  ProgramRun run;
  run.Type(0, u"abc");
  run.ClickControl(10, IDC_BTN_SIGN);
  const Observed o = RunAndObserve(run, 5, 3000);
  ASSERT_EQ(Durations(run), (std::vector<std::uint32_t>{600, 600, 600}));
  const auto& sleeps = run.Clock().Sleeps();
  EXPECT_TRUE(run.PictureShownAt(sleeps[0].start + 300, IDB_SIGN_A));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[1].start + 300));
  EXPECT_TRUE(run.PictureShownAt(sleeps[2].start + 300, IDB_SIGN_C));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[2].start + 700));
  EXPECT_EQ(o.held, nullptr);
  EXPECT_EQ(o.liveAfter, o.liveBefore);
}

}  // namespace
}  // namespace norvale::test
