#include <gtest/gtest.h>

#include <wx/mstream.h>

#include "engine/WxStdStream.h"

using Torvane_Labs::wxStdInputStream;

namespace {
const char kBytes[] = "a\xFF" "bc";  // four bytes, one of them 0xFF
}

TEST(WxStdInputStream, PeeksReadsAndPutsBackEveryByte) {
  wxMemoryInputStream source(kBytes, 4);
  wxStdInputStream in(source);
  EXPECT_EQ(in.peek(), 'a');
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.peek(), 0xFF);  // a byte, not the end of the stream
  EXPECT_EQ(in.get(), 0xFF);
  EXPECT_TRUE(in.unget());  // puts the remembered character back
  EXPECT_EQ(in.get(), 0xFF);
  EXPECT_TRUE(in.putback('Z'));  // another character goes back as itself
  EXPECT_EQ(in.get(), 'Z');
  char rest[8] = {};
  in.read(rest, sizeof rest);
  EXPECT_EQ(in.gcount(), 2);
  EXPECT_EQ(std::string(rest, 2), "bc");
  EXPECT_TRUE(in.eof());
}

TEST(WxStdInputStream, SeeksOnlyForInputAndCountsWhatIsLeft) {
  wxMemoryInputStream source(kBytes, 4);
  wxStdInputStream in(source);
  EXPECT_EQ(in.rdbuf()->in_avail(), 4);
  struct Case {
    std::streamoff offset;
    std::ios_base::seekdir direction;
    std::streamoff reached;
    int next;
  };
  // A peek reads ahead in the toolkit stream, which a seek from the current
  // position does not take back: the relative case comes first.
  const Case cases[] = {{1, std::ios_base::cur, 1, 0xFF}, {2, std::ios_base::beg, 2, 'b'},
                        {-1, std::ios_base::end, 3, 'c'}, {0, std::ios_base::beg, 0, 'a'}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::streamoff(in.rdbuf()->pubseekoff(c.offset, c.direction, std::ios_base::in)), c.reached);
    EXPECT_EQ(in.peek(), c.next) << c.offset;
  }
  EXPECT_EQ(std::streamoff(in.rdbuf()->pubseekpos(3, std::ios_base::in)), 3);
  EXPECT_EQ(in.rdbuf()->in_avail(), 1);
  EXPECT_EQ(std::streamoff(in.rdbuf()->pubseekoff(0, std::ios_base::beg, std::ios_base::out)), -1);
  EXPECT_EQ(std::streamoff(in.rdbuf()->pubseekpos(0, std::ios_base::out)), -1);
}
