/*
 * Implements the longer operations of a byte string held in one std::string. Positions and counts
 * are ints: the slicing methods clamp them to the current length, while the forward searches
 * answer -1 for a start outside the text. Both formatting methods go through one helper that
 * appends printf output. Callers who write into the characters directly do so between GetBuffer or
 * GetBufferSetLength and ReleaseBuffer, which settles the final length.
 */
#include "veneer/platform/base/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "veneer/platform/base/resource.h"

namespace {

// strcmp and strcasecmp promise only the sign of their result, so it is folded to -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Measures first, then writes. The measuring pass uses up its va_list, hence the copy. Appending
// "%d" with 42 to "ab" needs 2 characters, grows the string to 5 so that vsnprintf has room for
// its NUL, then cuts it to 4. An error or an empty result leaves out untouched.
void AppendV(std::string& out, const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (needed <= 0)
        return;
    const size_t old = out.size();
    out.resize(old + static_cast<size_t>(needed) + 1);
    std::vsnprintf(out.data() + old, static_cast<size_t>(needed) + 1, fmt, args);
    out.resize(old + static_cast<size_t>(needed));
}

// The cast matters: isspace is undefined for negative values other than EOF, and bytes above 127
// are negative where char is signed.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

int CString::Compare(const char* s) const {
    return Sign(std::strcmp(m_str.c_str(), s ? s : ""));
}

int CString::CompareNoCase(const char* s) const {
    return Sign(strcasecmp(m_str.c_str(), s ? s : ""));
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // Limited to what remains after first: on "hello", Mid(3, 10) gets 5 - 3 = 2 and returns "lo".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the character search, start may equal the length, where an empty sub is still found.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t at = m_str.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const size_t at = m_str.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* oldText, const char* newText) {
    if (!oldText || !*oldText)
        return 0;
    // Copied before the first change, so either argument may point into this string.
    const std::string from(oldText), to(newText ? newText : "");
    int count = 0;
    // The search resumes after the inserted text, so a replacement containing the old text is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (size_t at = m_str.find(from); at != std::string::npos;
         at = m_str.find(from, at + to.size())) {
        m_str.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (char& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch) {
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    // An index outside the text is ignored rather than clamped as in Insert; erase itself cuts an
    // excessive count at the end.
    if (index >= 0 && index < GetLength() && count > 0)
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::MakeUpper() {
    for (char& c : m_str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::TrimLeft() {
    m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(), IsSpace));
    return *this;
}

CString& CString::TrimRight() {
    // base() of the reverse iterator points just past the last non-space character. In an
    // all-space string it is the beginning, so everything goes.
    m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(), IsSpace).base(), m_str.end());
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

void CString::Format(const char* fmt, ...) {
    // Built aside and moved in at the end, so an argument may point at this string's current text.
    std::string out;
    va_list args;
    va_start(args, fmt);
    AppendV(out, fmt, args);
    va_end(args);
    m_str = std::move(out);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    AppendV(m_str, fmt, args);
    va_end(args);
}

char* CString::GetBuffer(int minLength) {
    // Only grows, filling with NULs. "abc" after GetBuffer(10) has length 10 until ReleaseBuffer()
    // finds the first NUL and restores 3.
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_str.c_str()));
    // Can shorten the string but not extend it past the buffer that was handed out.
    m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id) {
    const char* text = nullptr;
    size_t length = 0;
    if (!veneer::FindStringResource(AfxGetResourceHandle(), id, &text, &length))
        return FALSE;
    // The explicit length means no terminating NUL is relied on.
    m_str.assign(text, length);
    return TRUE;
}
