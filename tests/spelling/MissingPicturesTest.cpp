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
#include "resource/LittleEndian.h"
#include "resource/ResFile.h"
#include "resource/ResourceSets.h"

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
      EXPECT_EQ(platform::resource::ReadU32(m_bytes, header + 4), 32u);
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

// What the picture control holds once the program is idle again.
struct Held {
  HGDIOBJ image = nullptr;
  bool live = false;
};

Held PictureHeld() {
  Held h;
  h.image = ProgramRun::HeldPicture();
  h.live = platform::gdi::IsLiveObject(h.image);
  return h;
}

std::vector<std::uint32_t> Durations(const ProgramRun& run) {
  std::vector<std::uint32_t> d;
  for (const auto& s : run.Clock().Sleeps()) d.push_back(s.duration);
  return d;
}

// "a" is ". -": lit 100, dark 300, dark 300 for the space, lit 300, dark 300.
const std::vector<std::uint32_t> kRhythmOfA{100, 300, 300, 300, 300};

// Plays "a" twice; `held` and `liveAfter` are read once both have ended, `liveBefore` before.
void PlayATwice(ProgramRun& run, Held& held, int& liveBefore, int& liveAfter) {
  run.Type(0, u"a");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 0);
  run.Probe(25, [&] { liveBefore = platform::gdi::LiveObjectCount(); });
  run.ClickControl(30, IDC_BTN_MORSE);
  run.ClickControl(2000, IDC_BTN_MORSE);
  run.Probe(4000, [&] {
    held = PictureHeld();
    liveAfter = platform::gdi::LiveObjectCount();
  });
  run.Close(4010);
  run.Run();
}

TEST(MissingPictures, LitLampMissingLeavesTheFlashesBlankInTheirRhythm) {
  PicturesMissing missing({IDB_LAMP_ON});
  ProgramRun run;
  Held held;
  int before = 0, after = 0;
  PlayATwice(run, held, before, after);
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
  EXPECT_TRUE(held.live);
  EXPECT_EQ(after, before);
}

TEST(MissingPictures, UnlitLampMissingLeavesTheControlEmptyBetweenAndAfter) {
  PicturesMissing missing({IDB_LAMP_OFF});
  ProgramRun run;
  Held held;
  int before = 0, after = 0;
  PlayATwice(run, held, before, after);
  ASSERT_EQ(Durations(run).size(), 10u);
  const auto& sleeps = run.Clock().Sleeps();
  EXPECT_TRUE(run.PictureShownAt(sleeps[0].start, IDB_LAMP_ON));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[1].start));
  EXPECT_TRUE(run.PictureShownAt(sleeps[3].start + 299, IDB_LAMP_ON));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[9].start + 299));
  EXPECT_EQ(held.image, nullptr);
  EXPECT_EQ(after, before);
}

TEST(MissingPictures, SlideshowKeepsTheWaitOfAMissingSignAndEndsWithoutALamp) {
  PicturesMissing missing({IDB_SIGN_B, IDB_LAMP_OFF});
  ProgramRun run;
  Held held;
  int before = 0, after = 0;
  run.Type(0, u"abc");
  run.Probe(5, [&] { before = platform::gdi::LiveObjectCount(); });
  run.ClickControl(10, IDC_BTN_SIGN);
  run.Probe(3000, [&] {
    held = PictureHeld();
    after = platform::gdi::LiveObjectCount();
  });
  run.Close(3010);
  run.Run();
  ASSERT_EQ(Durations(run), (std::vector<std::uint32_t>{600, 600, 600}));
  const auto& sleeps = run.Clock().Sleeps();
  EXPECT_TRUE(run.PictureShownAt(sleeps[0].start + 300, IDB_SIGN_A));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[1].start + 300));
  EXPECT_TRUE(run.PictureShownAt(sleeps[2].start + 300, IDB_SIGN_C));
  EXPECT_TRUE(run.NoPictureShownAt(sleeps[2].start + 700));
  EXPECT_EQ(held.image, nullptr);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace norvale::test
