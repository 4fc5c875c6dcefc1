/*
 * Lets the standard library read a toolkit input stream: the buffer keeps no get area, so every
 * read goes through its overrides, which call the toolkit stream. Peeking reads one byte and
 * pushes it back with Ungetch, consuming reads it and remembers it, block reads loop until the
 * count or the end, and putback uses Ungetch again. Seeking maps the standard directions onto the
 * toolkit's seek modes.
 */
#include "engine/WxStdStream.h"

#include <wx/stream.h>

namespace Torvane_Labs {

using traits = std::char_traits<char>;

wxStdInputStreamBuffer::wxStdInputStreamBuffer(wxInputStream& stream)
    : m_Stream(stream), m_LastChar(traits::eof()) {}

// Characters travel as unsigned values: a byte 0xFF must never read as the
// end of the stream.
wxStdInputStreamBuffer::int_type wxStdInputStreamBuffer::underflow() {
  char ch;
  m_Stream.Read(&ch, 1);
  if (m_Stream.LastRead() != 1) return traits::eof();
  // Peeking must not consume, so the byte is handed back for the next read.
  m_Stream.Ungetch(ch);
  return traits::to_int_type(ch);
}

wxStdInputStreamBuffer::int_type wxStdInputStreamBuffer::uflow() {
  char ch;
  m_Stream.Read(&ch, 1);
  if (m_Stream.LastRead() != 1) return traits::eof();
  // Remembered so that a putback of end-of-file can restore it.
  m_LastChar = traits::to_int_type(ch);
  return m_LastChar;
}

wxStdInputStreamBuffer::int_type wxStdInputStreamBuffer::pbackfail(int_type ch) {
  if (traits::eq_int_type(ch, traits::eof())) {
    // The remembered byte is cleared once it is put back, so it is restored at most once.
    if (traits::eq_int_type(m_LastChar, traits::eof())) return traits::eof();
    ch = m_LastChar;
    m_LastChar = traits::eof();
  }
  return m_Stream.Ungetch(traits::to_char_type(ch)) ? ch : traits::eof();
}

std::streamsize wxStdInputStreamBuffer::xsgetn(char* s, std::streamsize n) {
  std::streamsize total = 0;
  // The toolkit may hand out less than asked for before the end.
  while (total < n) {
    m_Stream.Read(s + total, static_cast<size_t>(n - total));
    const size_t read = m_Stream.LastRead();
    // Zero means end or error; a short read only goes round again.
    if (read == 0) break;
    total += static_cast<std::streamsize>(read);
  }
  if (total > 0) m_LastChar = traits::to_int_type(s[total - 1]);
  return total;
}

std::streamsize wxStdInputStreamBuffer::showmanyc() {
  if (!m_Stream.CanRead()) return 0;
  const wxFileOffset size = m_Stream.GetLength();
  const wxFileOffset position = m_Stream.TellI();
  // An unknown length or position, or nothing left, reports no bytes available.
  if (size == wxInvalidOffset || position == wxInvalidOffset || size <= position) return 0;
  return static_cast<std::streamsize>(size - position);
}

wxStdInputStreamBuffer::pos_type wxStdInputStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                 std::ios_base::openmode mode) {
  if (!(mode & std::ios_base::in)) return pos_type(off_type(-1));
  wxSeekMode seekMode;
  if (direction == std::ios_base::beg) {
    seekMode = wxFromStart;
  } else if (direction == std::ios_base::cur) {
    seekMode = wxFromCurrent;
  } else if (direction == std::ios_base::end) {
    seekMode = wxFromEnd;
  } else {
    return pos_type(off_type(-1));
  }
  const wxFileOffset position = m_Stream.SeekI(offset, seekMode);
  if (position == wxInvalidOffset) return pos_type(off_type(-1));
  return pos_type(off_type(position));
}

wxStdInputStreamBuffer::pos_type wxStdInputStreamBuffer::seekpos(pos_type position, std::ios_base::openmode mode) {
  if (!(mode & std::ios_base::in)) return pos_type(off_type(-1));
  const wxFileOffset reached = m_Stream.SeekI(off_type(position), wxFromStart);
  if (reached == wxInvalidOffset) return pos_type(off_type(-1));
  return pos_type(off_type(reached));
}

// The base is built with no buffer because m_Buffer is constructed after it; rdbuf attaches the
// buffer once it exists.
wxStdInputStream::wxStdInputStream(wxInputStream& stream) : std::istream(nullptr), m_Buffer(stream) {
  rdbuf(&m_Buffer);
}

}  // namespace Torvane_Labs
