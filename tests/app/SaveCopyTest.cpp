// What a user does next with a day: "Save Plot…" (Ctrl+S and the plot's
// context menu) writes the plot as it stands with the texts of termfit
// render; "Copy Data" (Ctrl+C and the menu) puts the day's points on the
// clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <filesystem>
#include <map>

#include "RenderCommand.h"
#include "WindowFixture.h"
#include "platform/FileDialog.h"

namespace {

using Lines = std::vector<std::string>;
using Texts = std::map<std::string, std::string>;

const std::string days = TermFile({line20011109, "200111.13   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND"});

// The clipboard text of 9 November 2001: the points of line20011109, term
// and rate as the file gives them.
const std::string copied20011109 =
    "Term in months\tRate in % on 2001-11-09\n"
    "3\t1.83\n6\t1.82\n12\t2.02\n24\t2.45\n36\t2.86\n60\t3.62\n84\t4.09\n120\t4.34\n240\t5.05\n360\t4.88\n";

class SaveCopyTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    SetSaveFileNameInterceptor([this](const std::string& title, const std::string& suggested) {
      asked_.push_back(title + ": " + suggested);
      return answer_;
    });
  }
  void TearDown() override {
    SetSaveFileNameInterceptor({});
    WindowFixture::TearDown();
  }

  // Shows the window and makes it the active one, which shortcuts need.
  void Activate() {
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // The pixels of the plot image as the window shows them.
  QImage Shown() const { return form_->plotImage->Picture()->Image().convertToFormat(QImage::Format_RGB32); }

  std::string answer_;
  std::vector<std::string> asked_;
};

// The image in the file `path` and its texts.
QImage ImageIn(const std::filesystem::path& path, Texts& texts) {
  QImageReader reader(QString::fromStdString(path.string()));
  const QImage image = reader.read();
  for (const QString& key : image.textKeys()) texts[key.toStdString()] = image.text(key).toStdString();
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(SaveCopyTest, SavedPlotHasThePixelsShownAndSaysWhatItShows) {
  Open(days);
  SavePlotTo("plot.png");
  Texts texts;
  EXPECT_EQ(ImageIn(dir_.Path() / "plot.png", texts), Shown());
  EXPECT_EQ(texts, (Texts{{"Date", "2001-11-09"},
                          {"Kind", "single"},
                          {"MTBF", "30%"},
                          {"Data file", "termdata.txt"},
                          {"Software", "termstructure"}}));
  // The kind and MTBF drawn, not those of the controls since.
  form_->lifeTimesGroup->Item(2)->click();
  form_->mtbfSpin->setValue(45);
  SavePlotTo("uniform.png");
  texts.clear();
  ImageIn(dir_.Path() / "uniform.png", texts);
  EXPECT_EQ(texts["Kind"], "uniform");
  EXPECT_EQ(texts["MTBF"], "30%");
  EXPECT_TRUE(Console().size() > 0);
  EXPECT_TRUE(messages_.empty());
}

// After "Best Fit" the texts are those of termfit render --fit, and so are
// the pixels.
TEST_F(SaveCopyTest, SavedFitHasTheTextsAndPixelsOfTermfitRender) {
  for (const bool bleeding : {false, true}) {
    SCOPED_TRACE(bleeding ? "bleeding" : "not bleeding");
    Open(days);
    form_->bleedingCheck->setChecked(bleeding);
    form_->bestFitButton->click();
    const double drawnMtbf = form_->DrawnMtbf();
    SavePlotTo("fit.png");
    EXPECT_EQ(form_->DrawnMtbf(), drawnMtbf);
    std::vector<std::string> args = {"--date", "2001-11-09", "--out", "render.png", "--fit", "--force"};
    if (bleeding) args.push_back("--bleeding");
    const CommandOutcome render = RunCommand(renderCommand, args);
    ASSERT_EQ(render.status, 0) << render.err;
    Texts saved, rendered;
    const QImage savedImage = ImageIn(dir_.Path() / "fit.png", saved);
    EXPECT_EQ(savedImage, Shown());
    EXPECT_EQ(savedImage, ImageIn(dir_.Path() / "render.png", rendered));
    EXPECT_EQ(saved["Software"], "termstructure");
    EXPECT_EQ(rendered["Software"], "termfit");
    saved.erase("Software");
    rendered.erase("Software");
    EXPECT_EQ(saved, rendered);
    EXPECT_EQ(saved.count("Tau"), 1u);
    EXPECT_EQ(saved.count("Objective"), 1u);
    EXPECT_EQ(saved["MTBF"], std::to_string(form_->mtbfSpin->value()) + "%");
  }
}

TEST_F(SaveCopyTest, APlainWhitePlotSaysOnlyWhereItComesFrom) {
  Open(days);
  SetDateTexts({"02", "11", "22"});
  form_->nextButton->click();  // out of the span: nothing read, the plot white
  ASSERT_TRUE(PlainWhite());
  SavePlotTo("white.png");
  Texts texts;
  EXPECT_EQ(ImageIn(dir_.Path() / "white.png", texts), Shown());
  EXPECT_EQ(texts, (Texts{{"Data file", "termdata.txt"}, {"Software", "termstructure"}}));
}

TEST_F(SaveCopyTest, SavePlotAsksForTheFileWithThePngOfTheDay) {
  Open(days);
  answer_ = (dir_.Path() / "chosen.png").string();
  form_->savePlotAction->trigger();
  EXPECT_EQ(asked_, Lines{"Save Plot: plot-2001-11-09.png"});
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "chosen.png"));
  // Cancelled: nothing written, nothing said.
  answer_.clear();
  form_->savePlotAction->trigger();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Idle());
}

TEST_F(SaveCopyTest, OtherFormatsByTheirSuffix) {
  Open(days);
  for (const char* name : {"plot.bmp", "plot.JPG"}) {
    SavePlotTo(name);
    QImageReader reader(QString::fromStdString((dir_.Path() / name).string()));
    EXPECT_EQ(reader.format().toStdString(), std::string(name) == "plot.bmp" ? "bmp" : "jpeg") << name;
    EXPECT_EQ(reader.size(), QSize(393, 505)) << name;
  }
}

TEST_F(SaveCopyTest, AFileThatCannotBeWrittenIsAMessageBox) {
  Open(days);
  dir_.Write("kept.png", "kept");
  struct Case {
    std::string name;
    std::string start;  // of the message
  } cases[] = {
      {"plot.txt", "cannot save the plot as \"plot.txt\": its suffix names no image format Qt writes ("},
      {"plot", "cannot save the plot as \"plot\": its suffix names no image format Qt writes ("},
      {"no/such/folder/plot.png", "cannot save the plot to \"no/such/folder/plot.png\": "},
  };
  for (const Case& c : cases) {
    messages_.clear();
    answer_ = c.name;
    form_->savePlotAction->trigger();
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_EQ(messages_[0].title, caption);
    EXPECT_EQ(messages_[0].text.rfind(c.start, 0), 0u) << messages_[0].text;
    EXPECT_TRUE(Idle());
  }
  EXPECT_EQ(ReadFile(dir_.Path() / "kept.png"), "kept");
}

TEST_F(SaveCopyTest, CopyDataPutsTheDaysPointsOnTheClipboard) {
  Open(days);
  QGuiApplication::clipboard()->setText("before");
  form_->copyDataAction->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied20011109);
  EXPECT_EQ(DataText(), copied20011109);
  // The data set of another day, read by a walk.
  form_->nextButton->click();
  EXPECT_EQ(DataText(), "Term in months\tRate in % on 2001-11-13\n12\t2\n120\t6\n");
}

TEST_F(SaveCopyTest, CopyDataOfAnEmptyDataSetLeavesTheClipboard) {
  Open(days);
  SetDateTexts({"01", "11", "10"});
  form_->readDataButton->click();
  ASSERT_TRUE(form_->DataSet().empty());
  QGuiApplication::clipboard()->setText("before");
  form_->copyDataAction->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(DataText(), "");
  EXPECT_TRUE(messages_.empty());
}

// Ctrl+S and Ctrl+C from any control but a date field, where Ctrl+C copies
// the field's own text; neither writes on the console.
TEST_F(SaveCopyTest, TheKeysAndTheContextMenu) {
  Open(days);
  Activate();
  Console();
  const QList<QAction*> menu = form_->plotImage->actions();
  ASSERT_EQ(menu.size(), 4);
  EXPECT_EQ(menu[0]->text().toStdString(), "Save Plot\u2026");
  EXPECT_EQ(menu[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(menu[1]->text().toStdString(), "Copy Data");
  EXPECT_EQ(menu[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(menu[2]->text().toStdString(), "Add to Comparison");
  EXPECT_EQ(menu[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_EQ(menu[3]->text().toStdString(), "Show Console");
  EXPECT_EQ(menu[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  EXPECT_EQ(form_->plotImage->contextMenuPolicy(), Qt::ActionsContextMenu);

  form_->previousButton->setFocus();
  QGuiApplication::clipboard()->setText("before");
  QTest::keyClick(form_->previousButton, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied20011109);

  answer_ = (dir_.Path() / "key.png").string();
  QTest::keyClick(form_->previousButton, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "key.png"));

  form_->monthEdit->setFocus();
  form_->monthEdit->selectAll();
  QTest::keyClick(form_->monthEdit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "11");
  EXPECT_TRUE(Console().empty());
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
