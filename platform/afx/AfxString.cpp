// CString: a shared UTF-16 buffer, copied only when a sharer changes it.
#include "afx/AfxString.h"

#include <algorithm>

namespace {

// Keeps text in a reference-counted buffer, where a null m_data stands for the empty string.
// Copies take a share of the buffer, and edits in place go through Mutable, which first gives the
// string a buffer of its own. Direct writing into the buffer is a pair of calls: GetBuffer, then
// ReleaseBuffer to set the true length.
std::size_t Length(LPCTSTR text) {
  return text ? std::char_traits<char16_t>::length(text) : 0;
}

}  // namespace

CString::CString(LPCTSTR text) {
  if (Length(text) > 0) m_data = std::make_shared<std::u16string>(text);
}

CString::CString(TCHAR ch, int repeat) {
  if (repeat > 0) m_data = std::make_shared<std::u16string>(static_cast<std::size_t>(repeat), ch);
}

// Takes exactly `length` characters, nulls included, without looking for a terminator, so the
// caller must have that many readable.
CString::CString(LPCTSTR text, int length) {
  if (text && length > 0)
    m_data = std::make_shared<std::u16string>(text, static_cast<std::size_t>(length));
}

CString::CString(std::u16string_view text) {
  if (!text.empty()) m_data = std::make_shared<std::u16string>(text);
}

CString& CString::operator=(LPCTSTR text) {
  // The text may point into this string's own buffer: copy it before letting go.
  CString copy(text);
  m_data = std::move(copy.m_data);
  return *this;
}

CString& CString::operator=(TCHAR ch) {
  m_data = std::make_shared<std::u16string>(1, ch);
  return *this;
}

TCHAR CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return (*m_data)[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, TCHAR ch) {
  if (index < 0 || index >= GetLength()) return;
  Mutable()[static_cast<std::size_t>(index)] = ch;
}

CString::operator LPCTSTR() const {
  return m_data ? m_data->c_str() : u"";
}

std::u16string_view CString::View() const {
  return m_data ? std::u16string_view(*m_data) : std::u16string_view();
}

CString& CString::operator+=(const CString& other) {
  if (other.IsEmpty()) return *this;
  const std::u16string tail(other.View());  // `other` may be this string
  Mutable() += tail;
  return *this;
}

CString& CString::operator+=(TCHAR ch) {
  Mutable() += ch;
  return *this;
}

// The result starts as a share of a's buffer; += then separates it, so `a` keeps its text. With an
// empty `b` the buffer stays shared.
CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

int CString::Compare(LPCTSTR other) const {
  const int c = View().compare(std::u16string_view(other ? other : u""));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Until ReleaseBuffer runs, the string's length includes the padding: "abc" with GetBuffer(10)
// reports 10, the last seven characters being nulls.
LPTSTR CString::GetBuffer(int minLength) {
  std::u16string& s = Mutable();
  if (minLength > static_cast<int>(s.size())) s.resize(static_cast<std::size_t>(minLength));
  return s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (!m_data) return;
  std::u16string& s = Mutable();
  // After GetBuffer(10) on "abc", -1 gives length 3, while 12 is capped at 10, so the string never
  // grows here.
  const std::size_t length = newLength < 0
                                 ? std::char_traits<char16_t>::length(s.c_str())
                                 : std::min(static_cast<std::size_t>(newLength), s.size());
  s.resize(length);
  if (s.empty()) m_data.reset();
}

// Call this before each write to the characters; writing through m_data directly would change
// every string that shares the buffer.
std::u16string& CString::Mutable() {
  if (!m_data) {
    m_data = std::make_shared<std::u16string>();
  } else if (m_data.use_count() > 1) {
    m_data = std::make_shared<std::u16string>(*m_data);
  }
  return *m_data;
}
