// The text of a single-line edit with its caret, selection anchor and the limit on what the
// user may enter: the editing rules without any window or drawing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::controls {

// What the user may enter until EM_LIMITTEXT says otherwise.
constexpr std::size_t kDefaultEditLimit = 30000;
// EM_LIMITTEXT with 0: as much as the control can hold.
constexpr std::size_t kMaxEditLimit = 0x7FFFFFFE;

// The part of a pasted text that a single-line edit takes: up to the first line break, with
// null units dropped.
std::u16string SingleLine(std::u16string_view text);

class EditBuffer {
public:
  enum class Insert {
    Whole,      // all of it went in
    Truncated,  // the limit cut it
    Refused     // nothing went in: the limit is reached
  };

  const std::u16string& Text() const { return m_text; }
  std::size_t Size() const { return m_text.size(); }
  std::size_t Caret() const { return m_caret; }
  std::size_t Anchor() const { return m_anchor; }
  std::size_t SelStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
  std::size_t SelEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
  bool HasSelection() const { return m_caret != m_anchor; }
  std::u16string SelectedText() const;

  std::size_t Limit() const { return m_limit; }
  // Does not cut a text already longer than the new limit.
  void SetLimit(std::size_t limit) { m_limit = limit == 0 ? kMaxEditLimit : limit; }

  // Replaces all of the text, whatever the limit; the caret goes to the start.
  void SetText(std::u16string_view text);

  // Both clamped to the text; the caret is where typing goes.
  void Select(std::size_t anchor, std::size_t caret);
  // Moves the caret; `extend` keeps the anchor (a Shift movement), otherwise the selection
  // collapses onto the caret.
  void MoveTo(std::size_t caret, bool extend);

  // Caret targets of the arrow keys; a surrogate pair counts as one character.
  std::size_t PreviousPosition(std::size_t from) const;
  std::size_t NextPosition(std::size_t from) const;
  // `pos` clamped to the text and moved off the middle of a surrogate pair.
  std::size_t CharStart(std::size_t pos) const;

  // Replaces the selection with `text`, cut so that the whole stays within the limit; a cut
  // never splits a surrogate pair. The caret ends after the inserted text.
  Insert ReplaceSelection(std::u16string_view text);
  // Removes the selection; false when there is none.
  bool DeleteSelection();
  // Backspace and Delete: the selection, or else the character before / after the caret.
  bool DeleteBackward();
  bool DeleteForward();

private:
  std::u16string m_text;
  std::size_t m_caret = 0;
  std::size_t m_anchor = 0;
  std::size_t m_limit = kDefaultEditLimit;
};

}  // namespace platform::controls
