// Choosing between the built-in fonts and the font mapper, and describing the choice.
#include "text/FontCatalog.h"

#include <atomic>
#include <memory>
#include <vector>

#include "text/BakedFace.h"
#include "text/BakedFont.h"
#include "text/FontMapper.h"
#include "text/Text.h"

namespace platform::text {
namespace {

std::atomic<bool> g_useBuiltIn{true};

// The table's entry for a LOGFONT's request, told apart exactly as the mapper tells them.
const BakedFace* BakedFaceFor(const LOGFONT& lf) {
  if (!g_useBuiltIn) return nullptr;
  const std::span<const BakedFace> faces = BakedFaces();
  if (faces.empty()) return nullptr;
  const FaceRequest request = RequestFor(lf);
  for (const BakedFace& face : faces) {
    if (face.lfHeight == lf.lfHeight && face.bold == request.bold &&
        face.italic == request.italic && request.family == face.family) {
      return &face;
    }
  }
  return nullptr;
}

}  // namespace

TextFont& FontFor(const LOGFONT& lf) {
  const BakedFace* face = BakedFaceFor(lf);
  if (face == nullptr) return FontMapper::Instance().FontFor(lf);
  // One font per table entry, made on first use and kept for the process like the mapper's.
  static std::vector<std::unique_ptr<BakedFont>> fonts(BakedFaces().size());
  std::unique_ptr<BakedFont>& font = fonts[static_cast<std::size_t>(face - BakedFaces().data())];
  if (!font) font = std::make_unique<BakedFont>(*face, lf);
  return *font;
}

bool FontLibrariesStarted() {
  return FontMapper::Started();
}

void UseBuiltInFonts(bool use) {
  g_useBuiltIn = use;
}

FaceInfo DescribeFace(const LOGFONT& lf) {
  if (const BakedFace* face = BakedFaceFor(lf))
    return {face->faceFamily, face->faceFile, face->serif};
  return FontMapper::Instance().Describe(lf);
}

bool HasBuiltInGlyphs(const LOGFONT& lf) {
  return BakedFaceFor(lf) != nullptr;
}

}  // namespace platform::text
