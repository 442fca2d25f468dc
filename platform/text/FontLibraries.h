// FreeType and fontconfig, loaded when the font mapper is first made instead of with the
// program: text in the built-in fonts needs neither, so a program that shows only such text
// never maps them (nor libpng, brotli and expat, which they pull in). Each function the room
// uses is one entry of the table.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>

namespace platform::text {

// clang-format off
#define NORVALE_FREETYPE_FUNCTIONS(F)                                 \
  F(FT_Init_FreeType) F(FT_Done_FreeType) F(FT_New_Face)              \
  F(FT_Done_Face) F(FT_New_Size) F(FT_Done_Size)                      \
  F(FT_Activate_Size) F(FT_Set_Pixel_Sizes) F(FT_Select_Size)         \
  F(FT_MulFix) F(FT_Get_Sfnt_Table) F(FT_Load_Glyph)                  \
  F(FT_Render_Glyph) F(FT_GlyphSlot_Oblique) F(FT_GlyphSlot_Embolden) \
  F(FT_Get_Char_Index)
#define NORVALE_FONTCONFIG_FUNCTIONS(F)                               \
  F(FcInit) F(FcFini) F(FcPatternCreate)                              \
  F(FcPatternDestroy) F(FcPatternAddString) F(FcPatternAddDouble)     \
  F(FcPatternAddInteger) F(FcPatternGetString) F(FcPatternGetInteger) \
  F(FcPatternGetBool) F(FcPatternGetCharSet) F(FcConfigSubstitute)    \
  F(FcDefaultSubstitute) F(FcFontMatch) F(FcFontSort)                 \
  F(FcFontSetDestroy) F(FcCharSetHasChar)
// clang-format on

struct FontLibraries {
#define NORVALE_FONT_FUNCTION(name) decltype(&::name) name = nullptr;
  NORVALE_FREETYPE_FUNCTIONS(NORVALE_FONT_FUNCTION)
  NORVALE_FONTCONFIG_FUNCTIONS(NORVALE_FONT_FUNCTION)
#undef NORVALE_FONT_FUNCTION
};

// Loads both libraries the first time it is called; null, from then on, when either cannot be
// loaded or lacks a function (the mapper then finds no installed face: boxes, and the no-font
// line).
const FontLibraries* LoadFontLibraries();

// Why LoadFontLibraries gives null: which library could not be loaded (with the loader's
// reason) or lacks a function; empty when they loaded. Tries the load first if nobody has.
std::string FontLibrariesFailure();

// The loading itself, of the libraries of these sonames (tests name one that does not exist):
// the table, or null and why in `failure`.
std::optional<FontLibraries> LoadFontLibrariesNamed(const char* freetypeName,
                                                    const char* fontconfigName,
                                                    std::string* failure);

// The loaded table, for code that only runs once LoadFontLibraries has succeeded (it holds a
// face, a pattern or the library made through it).
const FontLibraries& Fonts();

}  // namespace platform::text
