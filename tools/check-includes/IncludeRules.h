// The rooms' include rules: the tables of platform/README.md read into rules, and a source tree
// checked against them. The README is the only copy of the rules; this code only reads it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvale::includes {

// One row of a table: the folder its files live in (relative to the source root, ending in '/')
// and what they may include. An entry ending in '/' allows every header under it ("gdi/"), any
// other names one header ("window/Clock.h", "SpellerDlg.h"). A room's own headers are always
// allowed and not listed.
struct Rule {
  std::string folder;
  bool isRoom = false;  // a room of platform/: its own folder, and headers beside the file, allowed
  std::vector<std::string> mayInclude;
};

struct Rules {
  std::vector<Rule> rules;
  std::vector<std::string>
      rooms;  // the top-level rooms: "win", "gdi", ... (an include "win/..." names one)
};

// Reads the README's tables whose first column is "room" (rows are folders of platform/) or
// "folder" (rows are folders of the source root), each with a "may include" column. Backticked
// words in that column are the entries; anything else there (outside libraries, "—") is prose
// for the reader. Returns nothing, with the reason in `error`, if there is no room table.
std::optional<Rules> ParseRules(std::string_view markdown, std::string& error);

struct Violation {
  std::string file;  // relative to the source root
  int line = 0;      // 0 when the file itself is the fault (in no table's folder)
  std::string message;
};

// Every include of every C and C++ file under platform/ and the folders of the "folder" table
// that its rule does not allow, in file and line order.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const Rules& rules);

// The rows and entries that name nothing in the tree: a room moved or a header renamed without
// its row following. An entry without a '/' (a program header) is not looked for.
std::vector<Violation> StaleEntries(const std::filesystem::path& root, const Rules& rules);

// The tool: reads <root>/platform/README.md, checks the table against the tree (StaleEntries)
// and the tree against the table (CheckTree), prints each violation to `err`
// and a summary to `out`. Returns 0 when every include is allowed, 1 when one is not, 2 when the
// rules cannot be read.
int RunChecker(const std::filesystem::path& root, std::ostream& out, std::ostream& err);

}  // namespace norvale::includes
