// termfit's outputs on a command's error stream: the console record of
// --verbose, written whole line by line, and Qt's critical messages while
// the command's Qt application lives.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <sstream>
#include <string>

#include "ConsoleRecord.h"
#include "OffscreenQt.h"
#include "TestSupport.h"
#include "platform/Errors.h"

namespace {

TEST(ConsoleRecord, ShowsTheConsoleOnTheStreamOrDiscardsIt) {
  std::ostringstream before;
  std::ostringstream err;
  {
    const ConsoleRecord shown(true, err);
    WriteConsoleLine("200111.09");
    err << "a message between\n";
    WriteConsoleLine(" Term Rate");
    {
      std::ostringstream unread;
      const ConsoleRecord hidden(false, unread);
      EXPECT_FALSE(ConsoleIsRead());
      WriteConsoleLine("discarded");
      EXPECT_EQ(unread.str(), "");
    }
    // The record that ends gives back the one before it.
    WriteConsoleLine(std::string(10000, '1'));
  }
  EXPECT_EQ(err.str(), "200111.09\na message between\n Term Rate\n" + std::string(10000, '1') + "\n");
}

TEST(ConsoleRecord, AStreamThatFailsIsTheConsolesIoError) {
  std::ostringstream err;
  const ConsoleRecord shown(true, err);
  err.setstate(std::ios::badbit);
  EXPECT_THROW(WriteConsoleLine("200111.09"), IoError);
}

TEST(OffscreenQt, CriticalMessagesGoToTheErrorStreamWhileTheApplicationLives) {
  std::ostringstream err;
  {
    const std::unique_ptr<QApplication> qt = StartOffscreenQt(err);
    ASSERT_NE(qt, nullptr);
    qWarning("a warning is kept quiet");
    qCritical("a critical message");
  }
  EXPECT_EQ(err.str(), "a critical message\n");
}

}  // namespace
