// Reading the rules from the README's tables and checking each include of the tree against them.
#include "IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

namespace norvale::includes {
namespace {

namespace fs = std::filesystem;

// A carriage return is stripped at the end only, where getline leaves it in a file with CRLF line
// ends. Text of blanks alone gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The cells of a table line "| a | b |", trimmed; empty when the line is not a table line.
std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  const std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '|') return cells;
  std::string_view rest(trimmed);
  rest.remove_prefix(1);
  // Dropping the closing bar keeps "| a | b |" at two cells; with it the split would add an empty
  // third.
  if (!rest.empty() && rest.back() == '|') rest.remove_suffix(1);
  size_t start = 0;
  while (true) {
    const size_t bar = rest.find('|', start);
    // Empty cells are kept, so "| a || b |" gives three and the later columns keep their index. At
    // the last cell npos as the length takes the rest of the line.
    cells.push_back(Trim(rest.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return cells;
}

// Words outside backticks are notes and are dropped: "`win/`, `gdi/`; SDL2" gives "win/" and
// "gdi/". A backtick that is never closed ends the scan without adding a word.
std::vector<std::string> Backticked(std::string_view cell) {
  std::vector<std::string> words;
  size_t open = cell.find('`');
  while (open != std::string_view::npos) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    words.emplace_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return words;
}

// The closing slash makes the prefix tests stop at a folder's name: "platform/win/" does not match
// "platform/window/Queue.cpp", which "platform/win" would.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// An entry with a closing slash allows everything below that folder; one without allows that exact
// header. "gdi/" covers "gdi/Surface.h", but "backend/Backend.h" covers nothing else in backend/.
bool Allows(const std::vector<std::string>& entries, const std::string& header) {
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return entry.back() == '/' ? header.starts_with(entry) : header == entry;
  });
}

// The extension is compared with its case, so "Fill.CPP" is not taken for a source.
bool IsSource(const fs::path& path) {
  static const std::vector<std::string> extensions = {".h", ".hpp", ".c", ".cc", ".cpp"};
  return std::find(extensions.begin(), extensions.end(), path.extension().string()) !=
         extensions.end();
}

// The rule of the most specific folder that holds the file, or none.
const Rule* RuleFor(const Rules& rules, const std::string& file) {
  const Rule* best = nullptr;
  for (const Rule& rule : rules.rules) {
    // Rows can nest: platform/backend/headless/Screen.cpp matches both the backend row and the
    // headless row, and the longer folder wins. Of two rows for the same folder the first stays.
    // The pointer returned leads into the rules, so they must outlive it.
    if (file.starts_with(rule.folder) && (!best || rule.folder.size() > best->folder.size())) {
      best = &rule;
    }
  }
  return best;
}

// Whether an include of the room's own folder reaches into a sub-room with a row of its own
// ("backend/sdl2/..." from platform/backend/): that is another room, not the file's own.
bool InSubRoom(const Rules& rules, const Rule& rule, const std::string& header) {
  // From platform/backend/, "backend/sdl2/Scale.h" becomes "platform/backend/sdl2/Scale.h", which
  // lies under the longer sdl2 row. The length test keeps the rule from matching itself.
  return std::any_of(rules.rules.begin(), rules.rules.end(), [&](const Rule& other) {
    return other.isRoom && other.folder.size() > rule.folder.size() &&
           other.folder.starts_with(rule.folder) &&
           ("platform/" + header).starts_with(other.folder);
  });
}

// Forward slashes on every system, because the paths are compared with folders written that way in
// the README.
std::string Generic(const fs::path& path) {
  return path.generic_string();
}

struct Include {
  bool quoted = false;  // "header" rather than <header>
  std::string header;
};

// The include a line holds ("#include", spaces allowed around '#'), if it holds one.
std::optional<Include> IncludeOn(std::string_view line) {
  const auto skipSpace = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpace();
  // This also passes over an include behind //, as the first character there is a slash. The text
  // is read line by line with no knowledge of block comments.
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipSpace();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(std::string_view("include").size());
  skipSpace();
  // Only a quote or an angle bracket may follow, which leaves out a header given by a macro and
  // words that merely begin with "include", such as include_next.
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const char close = line.front() == '"' ? '"' : '>';
  // The search starts behind the opening mark, as a quote would otherwise find itself. For "a.h"
  // in quotes the end is at 4, and the three characters from 1 are the header.
  const auto end = line.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{close == '"', std::string(line.substr(1, end - 1))};
}

void CheckFile(const fs::path& root, const std::string& file, const Rules& rules,
               std::vector<Violation>& violations) {
  const Rule* rule = RuleFor(rules, file);
  if (!rule) {
    violations.push_back({file, 0, "its folder is in no row of platform/README.md's tables"});
    return;
  }
  // What a room's own headers look like when included: "backend/headless/..." for a file in
  // platform/backend/headless/.
  const std::string own = rule->isRoom ? rule->folder.substr(std::string("platform/").size()) : "";
  std::ifstream in(root / file);
  std::string text;
  // The count sits in the loop's header, so each continue below still moves it on and the reported
  // number stays that of the line in the file.
  for (int number = 1; std::getline(in, text); ++number) {
    const std::optional<Include> include = IncludeOn(text);
    if (!include) continue;
    const bool quoted = include->quoted;
    const std::string& header = include->header;
    const auto report = [&](const std::string& why) {
      violations.push_back({file, number, "\"" + header + "\" " + why});
    };
    // Must come before the room test: the first part of "../window/Window.h" is "..", which is no
    // room, so a file in a room would otherwise reach another room unnoticed.
    if (header.find("..") != std::string::npos) {
      report("is included by a relative path; name its room instead");
      continue;
    }
    const auto slash = header.find('/');
    const bool namesRoom =
        slash != std::string::npos && std::find(rules.rooms.begin(), rules.rooms.end(),
                                                header.substr(0, slash)) != rules.rooms.end();
    // Outside libraries and the system's headers are the build's business, not the table's; so
    // is a room's header beside the file. A folder outside platform/ lists every quoted include.
    const bool checked = namesRoom || (quoted && !rule->isRoom);
    // From a room, "FillRules.h" and <vector> stop here. <window/Window.h> goes on, because the
    // name of a room counts in either kind of brackets, and so does "Speller.h" from spelling/,
    // where every quoted include is held to the row.
    if (!checked) continue;
    // The isRoom test is needed because own is empty for a folder outside platform/, and every
    // header starts with an empty string. For a file in backend/headless/ own is
    // "backend/headless/", so "backend/Backend.h" still has to be listed.
    if (rule->isRoom && header.starts_with(own) && !InSubRoom(rules, *rule, header)) continue;
    if (Allows(rule->mayInclude, header)) continue;
    report("is not among what " + rule->folder + " may include (platform/README.md)");
  }
}

}  // namespace

std::optional<Rules> ParseRules(std::string_view markdown, std::string& error) {
  Rules rules;
  std::istringstream lines{std::string(markdown)};
  std::string line;
  bool sawRoomTable = false;
  // Inside a table of rules: whether its rows are rooms, and which column holds the entries.
  enum class Table { kNone, kRooms, kFolders } table = Table::kNone;
  size_t column = 0;
  bool separator = false;
  while (std::getline(lines, line)) {
    const std::vector<std::string> cells = Cells(line);
    // Any line that is not a table line ends the table, so the next one must show a header of its
    // own before its rows count.
    if (cells.empty()) {
      table = Table::kNone;
      continue;
    }
    if (table == Table::kNone) {
      const auto it = std::find(cells.begin(), cells.end(), "may include");
      // Every row of an unrelated table is tried as a header and fails here, which leaves the
      // state at kNone until that table ends.
      if ((cells[0] == "room" || cells[0] == "folder") && it != cells.end()) {
        table = cells[0] == "room" ? Table::kRooms : Table::kFolders;
        sawRoomTable = sawRoomTable || table == Table::kRooms;
        // The column is found by its title, so tables may differ in width: it is 3 in a table of
        // room, library, holds and may include, and 1 in one of folder and may include.
        column = static_cast<size_t>(it - cells.begin());
        separator = true;
      }
      continue;
    }
    // The line after a header is skipped whatever it holds.
    if (separator) {  // the |---|---| line under the header
      separator = false;
      continue;
    }
    const std::vector<std::string> names = Backticked(cells[0]);
    if (names.empty()) continue;
    Rule rule;
    rule.isRoom = table == Table::kRooms;
    // Only the first backticked word of the cell names the folder. A room `backend/headless/`
    // becomes "platform/backend/headless/", while a folder outside is kept relative to the source
    // root.
    rule.folder = (rule.isRoom ? "platform/" : "") + WithSlash(names[0]);
    // A row too short to reach the column keeps an empty list, which allows no other room.
    if (column < cells.size()) rule.mayInclude = Backticked(cells[column]);
    if (rule.isRoom) {
      // "backend/headless/" gives "backend", the first part that an include of it would show. A
      // sub-room therefore adds no room when its parent is already listed.
      const std::string room = names[0].substr(0, names[0].find('/'));
      if (std::find(rules.rooms.begin(), rules.rooms.end(), room) == rules.rooms.end()) {
        rules.rooms.push_back(room);
      }
    }
    rules.rules.push_back(std::move(rule));
  }
  // A room table counts from its header on, even with no rows. The error text is written on this
  // path only.
  if (!sawRoomTable) {
    error = "no table with the columns \"room\" and \"may include\"";
    return std::nullopt;
  }
  return rules;
}

std::vector<Violation> CheckTree(const fs::path& root, const Rules& rules) {
  std::vector<std::string> tops = {"platform"};
  for (const Rule& rule : rules.rules) {
    // Only the first part of the folder is taken, so a row for a nested folder has the whole top
    // folder walked, and sources there that no row covers are reported too.
    if (!rule.isRoom) tops.push_back(rule.folder.substr(0, rule.folder.find('/')));
  }
  std::vector<std::string> files;
  for (const std::string& top : tops) {
    // Iterating over a folder that does not exist would throw. StaleEntries is what reports a row
    // without a folder.
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.is_regular_file() && IsSource(entry.path())) {
        files.push_back(Generic(fs::relative(entry.path(), root)));
      }
    }
  }
  // Directory order is not specified, so sorting gives the report a steady order. It also brings
  // equal paths together, which unique needs in order to drop files found twice when two rows
  // share a top folder.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  std::vector<Violation> violations;
  for (const std::string& file : files) CheckFile(root, file, rules, violations);
  return violations;
}

std::vector<Violation> StaleEntries(const fs::path& root, const Rules& rules) {
  std::vector<Violation> stale;
  const auto missing = [&](const std::string& what, const std::string& why) {
    stale.push_back({"platform/README.md", 0, "`" + what + "` " + why});
  };
  for (const Rule& rule : rules.rules) {
    if (!fs::is_directory(root / rule.folder)) missing(rule.folder, "is a row for no folder");
    for (const std::string& entry : rule.mayInclude) {
      // A header named without a room is found through the program's include paths, not here.
      if (entry.find('/') == std::string::npos) continue;
      // Entries are taken relative to platform/ even in the row of a folder outside it.
      const fs::path path = root / "platform" / entry;
      const bool exists = entry.back() == '/' ? fs::is_directory(path) : fs::is_regular_file(path);
      if (!exists) missing(entry, "in the row of " + rule.folder + " names nothing in platform/");
    }
  }
  return stale;
}

// Returns 0 when table and tree agree, 1 when something breaks the rules, and 2 when there are no
// rules to check by, because the README cannot be opened or has no room table.
int RunChecker(const fs::path& root, std::ostream& out, std::ostream& err) {
  const fs::path readme = root / "platform" / "README.md";
  std::ifstream in(readme);
  if (!in) {
    err << "cannot read " << Generic(readme) << "\n";
    return 2;
  }
  std::stringstream markdown;
  markdown << in.rdbuf();
  std::string error;
  const std::optional<Rules> rules = ParseRules(markdown.str(), error);
  if (!rules) {
    err << Generic(readme) << ": " << error << "\n";
    return 2;
  }
  // Faults of the table come first, then those of the includes in file order. Both kinds weigh the
  // same, so a single stale entry is enough for the result 1.
  std::vector<Violation> violations = StaleEntries(root, *rules);
  const std::vector<Violation> includes = CheckTree(root, *rules);
  violations.insert(violations.end(), includes.begin(), includes.end());
  for (const Violation& v : violations) {
    err << v.file;
    if (v.line > 0) err << ":" << v.line;
    err << ": " << v.message << "\n";
  }
  if (!violations.empty()) {
    err << violations.size() << " fault(s) against the rooms' rules\n";
    return 1;
  }
  out << "the rooms' table and every include agree (" << rules->rules.size() << " folders)\n";
  return 0;
}

}  // namespace norvale::includes
