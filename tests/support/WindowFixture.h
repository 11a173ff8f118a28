#pragma once
// A main window opened on a fixture data file in a temporary working
// directory, with the console captured and message boxes intercepted. Each
// test file derives its own suite from WindowFixture; the tests that use it
// link ts::app.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/MainWindow.h"
#include "calendar/Calendar.h"
#include "platform/Bitmap.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "termdata/TermData.h"

class WindowFixture : public testing::Test {
 protected:
  struct Message {
    std::string title, text;
    friend bool operator==(const Message&, const Message&) = default;
  };

  void SetUp() override {
    SetMessageBoxInterceptor([this](const std::string& title, const std::string& text) {
      messages_.push_back({title, text});
    });
  }

  void TearDown() override {
    Close();
    SetMessageBoxInterceptor({});
  }

  // Closes the window, which takes its state with it.
  void Close() {
    form_.reset();
    SetScreenCursor(CursorShape::Default);
    console_.reset();
  }

  // Writes `content` as termdata.txt (unless null) and opens the window on `dataFile`.
  void Open(const std::string* content, const std::string& dataFile = dataFileName,
            const std::string& sampleFolder = "") {
    Close();
    if (content != nullptr) dir_.Write("termdata.txt", *content);
    seen_ = 0;
    console_ = std::make_unique<ConsoleCapture>();
    form_ = std::make_unique<TermStructureWindow>(dataFile, sampleFolder);
  }
  void Open(const std::string& content) { Open(&content); }

  // The console lines written since the last call.
  std::vector<std::string> Console() {
    std::vector<std::string> all = console_->Lines();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  DateTexts Fields() const { return form_->GetDateTexts(); }
  // The window's routines, on the window open.
  void SetDateTexts(const DateTexts& texts) { form_->SetDateTexts(texts); }
  void SavePlotTo(const std::string& path) { form_->SavePlotTo(path); }
  std::string DataText() const { return form_->DataText(); }

  bool ButtonsEnabled() const {
    for (QPushButton* b : {form_->redrawButton, form_->readDataButton, form_->previousButton, form_->nextButton,
                           form_->resetButton, form_->bestFitButton})
      if (!b->isEnabled()) return false;
    return true;
  }

  bool Idle() const { return ButtonsEnabled() && ScreenCursor() == CursorShape::Default; }

  // True when no pixel of the image differs from white.
  bool PlainWhite() const {
    const Bitmap* picture = form_->plotImage->Picture();
    if (picture == nullptr) return true;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        if (!(picture->Pixel(x, y) == clWhite)) return false;
    return true;
  }

  Color PixelAt(int x, int y) const { return form_->plotImage->Picture()->Pixel(x, y); }

  TempWorkDir dir_;
  std::unique_ptr<ConsoleCapture> console_;
  std::unique_ptr<TermStructureWindow> form_;
  std::vector<Message> messages_;
  std::size_t seen_ = 0;
};

inline const std::string caption = "Term Structure of Interest Rates";

// The texts of the window's date fields for a date YYYY-MM-DD of 1962 to 2061.
inline DateTexts FieldsOf(const std::string& iso) { return {iso.substr(2, 2), iso.substr(5, 2), iso.substr(8, 2)}; }

// What the window adds to the message of a data file that it cannot open in
// `folder`: where it looked and how to point it at data.
inline std::string DataFileHint(const std::filesystem::path& folder) {
  return "\nLooked in the folder " + folder.string() +
         ". Start the window in the folder that holds termdata.txt, or give that folder or the file as its argument "
         "(termstructure FOLDER or termstructure FILE).";
}
