#pragma once
// A standard 8-bit input stream over a toolkit input stream, so that the
// engine reads package entries with the standard library. The adapter keeps
// no buffer of its own: every character comes straight from the toolkit
// stream, which already buffers.
#include <istream>
#include <streambuf>

class wxInputStream;

namespace Torvane_Labs {

class wxStdInputStreamBuffer : public std::streambuf {
 public:
  explicit wxStdInputStreamBuffer(wxInputStream& stream);

 protected:
  int_type underflow() override;
  int_type uflow() override;
  int_type pbackfail(int_type ch) override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;
  std::streamsize showmanyc() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

 private:
  wxInputStream& m_Stream;  // not owned
  int_type m_LastChar;      // for putting a character back; end of file when none
};

class wxStdInputStream : public std::istream {
 public:
  explicit wxStdInputStream(wxInputStream& stream);

 private:
  wxStdInputStreamBuffer m_Buffer;
};

}  // namespace Torvane_Labs
