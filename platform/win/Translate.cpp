// gettext's catalog "norvale" for the desktop-facing texts (see Translate.h).
#include "win/Translate.h"

#include <libintl.h>
#include <limits.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace platform {
namespace {

constexpr const char* kDomain = "norvale";
bool g_started = false;

// The folder the running program file is in, with a trailing '/', or nothing where the kernel
// cannot say (a folder taken from argv[0] or PATH would let whoever starts it choose).
std::string ProgramFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  const std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

void StartTranslations(const char* installedFolder) {
  // Without a locale of that name on the system this stays "C", and every text English.
  std::setlocale(LC_MESSAGES, "");
  std::string folder = installedFolder;
  if (const std::string here = ProgramFolder(); !here.empty()) {
    const std::string beside = here + "../share/locale";
    if (::access(beside.c_str(), F_OK) == 0) folder = beside;
  }
  ::bindtextdomain(kDomain, folder.c_str());
  // The catalogs are UTF-8 and so is what the program writes, whatever LC_CTYPE says.
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  g_started = true;
}

const char* Tr(const char* english) {
  return g_started ? ::dgettext(kDomain, english) : english;
}

std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    if (text[at] == '{') {
      for (const auto& [name, value] : values) {
        if (text.substr(at + 1, name.size()) == name && at + 1 + name.size() < text.size() &&
            text[at + 1 + name.size()] == '}') {
          out += value;
          at += name.size() + 2;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[at++];
  }
  return out;
}

std::string TranslatedLine(std::string_view line) {
  const std::string whole(line);
  if (!g_started || whole.empty()) return whole;
  if (const char* found = Tr(whole.c_str()); found != whole.c_str() && whole != found) return found;
  for (std::size_t end = whole.size(); end-- > 1;) {
    if (whole[end] != ' ') continue;
    // "head: rest" is looked up as "head" and as "head: "; "head rest" as "head ".
    const bool colon = whole[end - 1] == ':';
    for (const std::string& key :
         {colon ? whole.substr(0, end - 1) : std::string(), whole.substr(0, end + 1)}) {
      if (key.empty()) continue;
      const char* found = Tr(key.c_str());
      if (found == key.c_str() || key == found) continue;
      std::string out = found;
      if (colon && key.back() != ' ') out += ": ";
      return out + whole.substr(end + 1);
    }
  }
  return whole;
}

}  // namespace platform
