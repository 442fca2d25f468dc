// FreeType initialisation and the shared face table.
#include "text/FreeTypeLibrary.h"

namespace platform::text {

FreeTypeLibrary::FreeTypeLibrary() {
  FT_Library library = nullptr;
  // If the libraries or FreeType itself fail to start, m_library stays null and Face answers null
  // for every file.
  const FontLibraries* libraries = LoadFontLibraries();
  if (libraries != nullptr && libraries->FT_Init_FreeType(&library) == 0) m_library.reset(library);
}

FT_Face FreeTypeLibrary::Face(const std::string& file, int index) {
  auto key = std::make_pair(file, index);
  auto it = m_faces.find(key);
  if (it == m_faces.end()) {
    FT_Face face = nullptr;
    // m_library is set only once the function table has loaded, so it must be tested before
    // Fonts() dereferences that table.
    if (m_library && Fonts().FT_New_Face(m_library.get(), file.c_str(), index, &face) != 0) {
      face = nullptr;
    }
    it = m_faces.emplace(std::move(key), std::unique_ptr<FT_FaceRec_, FaceDeleter>(face)).first;
  }
  return it->second.get();
}

}  // namespace platform::text
