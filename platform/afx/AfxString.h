// CString: the platform's reference-counted UTF-16 string. Copies share one buffer until one of
// them changes (copy on write), so passing strings around is cheap as on the device.
#pragma once

#include <compare>
#include <memory>
#include <string>
#include <string_view>

#include "win/WinTypes.h"

class CString {
public:
  CString() = default;
  CString(LPCTSTR text);  // NOLINT(google-explicit-constructor): literals convert, as on the device
  CString(TCHAR ch, int repeat = 1);
  CString(LPCTSTR text, int length);
  explicit CString(std::u16string_view text);

  CString& operator=(LPCTSTR text);
  CString& operator=(TCHAR ch);

  int GetLength() const { return m_data ? static_cast<int>(m_data->size()) : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  void Empty() { m_data.reset(); }

  // Indexes a character; an index outside the string is a caller's fault and yields 0 rather
  // than reading outside the buffer.
  TCHAR GetAt(int index) const;
  TCHAR operator[](int index) const { return GetAt(index); }
  void SetAt(int index, TCHAR ch);

  // The text, null-terminated; valid until the string changes.
  // A string is passed to the API as its characters, as on the device.
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator LPCTSTR() const;
  std::u16string_view View() const;

  CString& operator+=(const CString& other);
  CString& operator+=(TCHAR ch);
  friend CString operator+(const CString& a, const CString& b);

  friend bool operator==(const CString& a, const CString& b) { return a.View() == b.View(); }
  friend bool operator==(const CString& a, LPCTSTR b) {
    return a.View() == std::u16string_view(b ? b : u"");
  }
  // Ordered by the text, character by character, as Compare orders. Without these, `a < b`
  // would still compile, comparing the buffers' addresses through the conversion to LPCTSTR.
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.View() <=> b.View();
  }
  friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) {
    return a.View() <=> std::u16string_view(b ? b : u"");
  }
  int Compare(LPCTSTR other) const;

  // A writable buffer of at least `minLength` characters plus the null; ReleaseBuffer(-1) takes
  // the length up to the first null.
  LPTSTR GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

  // How many strings share this one's buffer (1 when alone, 0 when empty), for tests.
  long ShareCount() const { return m_data ? m_data.use_count() : 0; }

private:
  std::u16string& Mutable();

  std::shared_ptr<std::u16string> m_data;
};
