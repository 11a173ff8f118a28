// main() for tests that need Qt: the offscreen platform, then the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
  // The offscreen platform with one 1280 x 1024 screen, a desktop's size on
  // which the window opens at its fixed place (Qt's own default is 800 x 600).
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TS_SOURCE_DIR "/tests/support/offscreen-screen.json");
  // Qt wants a private runtime folder; without one it warns on every start,
  // and the warning would mix into the test listing that ctest reads.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string dir = "/tmp/ts-test-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir.c_str());
  }
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
