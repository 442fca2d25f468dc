// Editing rules of a single-line edit: insertion within the limit, deletion, caret and anchor.
#include "controls/EditBuffer.h"

#include <algorithm>

#include "win/Utf.h"

namespace platform::controls {

// Edits one line of UTF-16 text through two offsets, caret and anchor, whose span is the
// selection. Each edit replaces or erases that span and then puts both offsets at one place, so
// neither is left past the end of the text.
std::u16string SingleLine(std::u16string_view text) {
  // Without a break this is npos, and substr takes the whole text.
  const std::size_t lineEnd = text.find_first_of(u"\r\n");
  std::u16string line(text.substr(0, lineEnd));
  std::erase(line, u'\0');
  return line;
}

std::u16string EditBuffer::SelectedText() const {
  return m_text.substr(SelStart(), SelEnd() - SelStart());
}

void EditBuffer::SetText(std::u16string_view text) {
  m_text.assign(text);
  m_caret = m_anchor = 0;
}

void EditBuffer::Select(std::size_t anchor, std::size_t caret) {
  m_anchor = std::min(anchor, m_text.size());
  m_caret = std::min(caret, m_text.size());
}

void EditBuffer::MoveTo(std::size_t caret, bool extend) {
  m_caret = std::min(caret, m_text.size());
  if (!extend) m_anchor = m_caret;
}

std::size_t EditBuffer::PreviousPosition(std::size_t from) const {
  from = std::min(from, m_text.size());
  if (from == 0) return 0;
  std::size_t to = from - 1;
  if (to > 0 && IsLowSurrogate(m_text[to]) && IsHighSurrogate(m_text[to - 1])) --to;
  return to;
}

std::size_t EditBuffer::NextPosition(std::size_t from) const {
  if (from >= m_text.size()) return m_text.size();
  std::size_t to = from + 1;
  if (to < m_text.size() && IsHighSurrogate(m_text[from]) && IsLowSurrogate(m_text[to])) ++to;
  return to;
}

std::size_t EditBuffer::CharStart(std::size_t pos) const {
  pos = std::min(pos, m_text.size());
  if (pos > 0 && pos < m_text.size() && IsLowSurrogate(m_text[pos]) &&
      IsHighSurrogate(m_text[pos - 1])) {
    --pos;
  }
  return pos;
}

EditBuffer::Insert EditBuffer::ReplaceSelection(std::u16string_view text) {
  const std::size_t start = SelStart();
  const std::size_t kept = m_text.size() - (SelEnd() - start);
  // SetText ignores the limit, so kept may exceed it and a bare unsigned subtraction would wrap.
  // With limit 10 and 3 of 8 units selected, kept is 5 and room is 5.
  const std::size_t room = kept < m_limit ? m_limit - kept : 0;
  std::size_t take = std::min(text.size(), room);
  // A cut just after a high surrogate would strand half a pair, so with room for 1 a pair is
  // refused.
  if (take < text.size() && take > 0 && IsHighSurrogate(text[take - 1])) --take;
  // Refusal leaves the selection untouched; empty text goes on and deletes it.
  if (take == 0 && !text.empty()) return Insert::Refused;
  m_text.replace(start, SelEnd() - start, text.substr(0, take));
  m_caret = m_anchor = start + take;
  return take < text.size() ? Insert::Truncated : Insert::Whole;
}

bool EditBuffer::DeleteSelection() {
  if (!HasSelection()) return false;
  const std::size_t start = SelStart();
  m_text.erase(start, SelEnd() - start);
  m_caret = m_anchor = start;
  return true;
}

bool EditBuffer::DeleteBackward() {
  if (DeleteSelection()) return true;
  if (m_caret == 0) return false;
  m_anchor = PreviousPosition(m_caret);
  return DeleteSelection();
}

bool EditBuffer::DeleteForward() {
  if (DeleteSelection()) return true;
  if (m_caret >= m_text.size()) return false;
  // Stretches an empty selection over the next character, a whole surrogate pair included, for
  // DeleteSelection to erase.
  m_anchor = NextPosition(m_caret);
  return DeleteSelection();
}

}  // namespace platform::controls
