// fontbake: renders, at build time, the fonts the platform itself asks for into a C++ table
// that is compiled into the program, so that its own texts draw without fontconfig, FreeType
// or installed fonts at run time. It runs the real font mapper and FreeType with the same
// settings as the program, so a built-in glyph is exactly the glyph the program would render.
//
//   norvale_fontbake <out.cpp> <out.d> <fonts.txt>
//
// <out.d> is a depfile naming the font files used, so a changed font renders the table again.
// <fonts.txt> lists the same files, one path a line: the program carries glyphs of each, so the
// package's copyright file must carry each one's licence (a packaging test holds it to that).
// Fails, with the reason, when a request finds no installed face.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/BakedFace.h"
#include "text/FontMapper.h"
#include "text/RealizedFont.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

using namespace platform::text;

namespace {

struct Request {
  const char16_t* face;
  LONG height;
  LONG weight;
  const char* usedBy;
};

// Every font the program and the platform realise. A request missing here still draws, through
// fontconfig and FreeType; tests/app's font test fails when the program's screens need one.
constexpr Request kRequests[] = {
    {u"Tahoma", -11, FW_NORMAL, "the system font and the dialog font (8 pt), message texts"},
    {u"Tahoma", -11, FW_BOLD, "the caption of a dialog"},
    {u"Garamond", -16, FW_NORMAL, "the symbol text, CreatePointFont(120, \"Garamond\")"},
    {u"Tahoma", -22, FW_BOLD, "the letter of a message box's icon"},
    {u"Tahoma", -12, FW_BOLD, "the navigation bar's title and its ok"},
    {u"Tahoma", -10, FW_NORMAL, "the input panel's keys"},
};

LOGFONT LogFontOf(const Request& r) {
  LOGFONT lf{};
  lf.lfHeight = r.height;
  lf.lfWeight = r.weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::u16string_view face(r.face);
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return lf;
}

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string DepfilePath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool Fits16(int value) {
  return value >= -32768 && value <= 32767;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: norvale_fontbake <out.cpp> <out.d> <fonts.txt>\n");
    return 2;
  }
  FontMapper& mapper = FontMapper::Instance();
  std::ostringstream data;
  std::ostringstream table;
  std::set<std::string> files;
  int n = 0;
  for (const Request& r : kRequests) {
    const LOGFONT lf = LogFontOf(r);
    const FaceRequest request = RequestFor(lf);
    const FaceInfo info = mapper.Describe(lf);
    RealizedFont& font = mapper.FontFor(lf);
    if (info.file[0] == '\0' || !font.HasFace()) {
      std::fprintf(stderr,
                   "norvale_fontbake: no installed face draws \"%s\" at %ld px%s (%s).\n"
                   "Install Debian's fonts-dejavu-core and fonts-dejavu-extra, or configure with "
                   "-DNORVALE_FONT_BAKE=OFF to build without built-in fonts.\n",
                   request.family.c_str(), static_cast<long>(-r.height),
                   request.bold ? " bold" : "", r.usedBy);
      return 1;
    }
    files.insert(info.file);
    std::printf("norvale_fontbake: %s %ld px%s -> %s\n", request.family.c_str(),
                static_cast<long>(-r.height), request.bold ? " bold" : "", info.file);

    std::vector<std::uint8_t> coverage;
    data << "// " << request.family << ' ' << r.height << (request.bold ? " bold" : "") << ": "
         << r.usedBy << "\nconstexpr BakedGlyph kGlyphs" << n << "[] = {\n";
    for (int i = 0; i < kBakedGlyphCount; ++i) {
      const Glyph& g = font.GlyphFor(BakedCodePoint(i));
      if (!Fits16(g.advance) || !Fits16(g.left) || !Fits16(g.top) || g.width > 0xFFFF ||
          g.height > 0xFFFF) {
        std::fprintf(stderr, "norvale_fontbake: a glyph of %s is too large\n", info.file);
        return 1;
      }
      data << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width << ", "
           << g.height << ", " << coverage.size() << "},\n";
      coverage.insert(coverage.end(), g.coverage.begin(), g.coverage.end());
    }
    if (coverage.empty()) coverage.push_back(0);  // an array may not be empty
    data << "};\nconstexpr std::uint8_t kCoverage" << n << "[] = {";
    for (std::size_t i = 0; i < coverage.size(); ++i) {
      data << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(coverage[i]) << ',';
    }
    data << "\n};\n\n";

    const FontMetrics& m = font.Metrics();
    table << "    {" << Quoted(request.family) << ", " << r.height << ", "
          << (request.bold ? "true" : "false") << ", " << (request.italic ? "true" : "false")
          << ",\n     " << Quoted(info.family) << ", " << Quoted(info.file) << ", "
          << (info.serif ? "true" : "false") << ",\n     {.emPixels = " << m.emPixels
          << ", .ascent = " << m.ascent << ", .descent = " << m.descent
          << ", .height = " << m.height << ", .aveCharWidth = " << m.aveCharWidth
          << ", .maxCharWidth = " << m.maxCharWidth << ", .underlineOffset = " << m.underlineOffset
          << ", .strikeoutOffset = " << m.strikeoutOffset
          << ", .lineThickness = " << m.lineThickness
          << ", .pitchAndFamily = " << static_cast<int>(m.pitchAndFamily) << "},\n     kGlyphs" << n
          << ", kCoverage" << n << "},\n";
    ++n;
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Written by norvale_fontbake at build time from the installed fonts; not to be "
         "edited.\n"
         "#include \"text/BakedFace.h\"\n\nnamespace platform::text {\nnamespace {\n\n"
      << data.str() << "constexpr BakedFace kFaces[] = {\n"
      << table.str()
      << "};\n\n}  // namespace\n\nstd::span<const BakedFace> BakedFaces() {\n  return kFaces;\n}\n"
         "\n}  // namespace platform::text\n";
  out.close();
  std::ofstream dep(argv[2], std::ios::binary | std::ios::trunc);
  dep << DepfilePath(argv[1]) << ':';
  for (const std::string& file : files) dep << " \\\n  " << DepfilePath(file);
  dep << '\n';
  dep.close();
  std::ofstream used(argv[3], std::ios::binary | std::ios::trunc);
  for (const std::string& file : files) used << file << '\n';
  used.close();
  if (!out || !dep || !used) {
    std::fprintf(stderr, "norvale_fontbake: cannot write %s, %s or %s\n", argv[1], argv[2],
                 argv[3]);
    return 1;
  }
  return 0;
}
