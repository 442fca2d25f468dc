// The process's one FreeType library and the faces opened from it: each face file and index is
// opened once and shared by every size realised from it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "text/FontLibraries.h"

namespace platform::text {

class FreeTypeLibrary {
public:
  FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  // The face of a font file, opened on first use; null when the file cannot be read as a font
  // (remembered, so a bad file is tried once).
  FT_Face Face(const std::string& file, int index);

private:
  struct LibraryDeleter {
    void operator()(FT_Library library) const { Fonts().FT_Done_FreeType(library); }
  };
  struct FaceDeleter {
    void operator()(FT_Face face) const { Fonts().FT_Done_Face(face); }
  };

  // Declared first so it is released last, after every face made from it.
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> m_library;
  std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FaceDeleter>> m_faces;
};

}  // namespace platform::text
