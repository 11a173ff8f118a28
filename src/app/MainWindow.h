#pragma once
// The main window "Term Structure of Interest Rates": the plot image on the
// left, the controls on the right, and the handlers of its commands.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/ComparisonWindow.h"
#include "app/ConsoleWindow.h"
#include "calendar/Calendar.h"
#include "dataset/DataSet.h"
#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "plot/PlotTexts.h"
#include "termdata/Points.h"
#include "termdata/TermData.h"

// A group box of radio buttons, one per item, stacked from the top.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);
  // The index of the selected item, -1 when none is selected.
  int ItemIndex() const;
  void SetItemIndex(int index);
  QAbstractButton* Item(int index) const;

 signals:
  // A click on one of the items.
  void Click();

 private:
  QButtonGroup* buttons_;
};

// A spin box whose value changes only with its arrows and the up and down
// keys; its text cannot be typed into.
class ArrowSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit ArrowSpinBox(QWidget* parent);
};

// The main window. Keys beyond the controls' own: Return in a date field
// reads that date as "Read Data : " does; Ctrl+S saves the plot, Ctrl+C
// copies the day's data, Ctrl+D adds the day to the comparison and Ctrl+L
// shows the console window, as the plot's context menu does; Ctrl+Q closes
// the window. The window keeps its own state: the data file, the data set,
// the plot's frame and shade bitmap, the curve drawn last and the precision
// of the last Best Fit.
class TermStructureWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds the window from its layout, at its fixed place or moved just far
  // enough to lie on the available screen, with the program's icon, reading
  // the data file `dataFile` (DataFile); makes its console window, which
  // from then on holds every console line, then runs the creation handler
  // StartUp. `sampleFolder`, when not empty, is the installed sample data's
  // folder, which the message of a data file that cannot be opened names.
  explicit TermStructureWindow(std::string dataFile = dataFileName, std::string sampleFolder = "");

  // The controls, in the order of the layout. The plot image fills the left;
  // the labels "MTBF in % ", the "_" between the year and month fields and
  // between the month and day fields, and "year", "month", "day" above them.
  ImageControl* plotImage;
  QLabel* mtbfLabel;
  QLabel* yearMonthSeparator;
  QLabel* monthDaySeparator;
  QLabel* yearLabel;
  QLabel* monthLabel;
  QLabel* dayLabel;
  QPushButton* redrawButton;
  ArrowSpinBox* mtbfSpin;
  RadioGroup* lifeTimesGroup;
  QLineEdit* yearEdit;
  QLineEdit* monthEdit;
  QLineEdit* dayEdit;
  QPushButton* readDataButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* resetButton;
  QPushButton* bestFitButton;
  QCheckBox* bleedingCheck;
  // The entries of the plot's context menu, "Save Plot…" (Ctrl+S), "Copy
  // Data" (Ctrl+C), "Add to Comparison" (Ctrl+D) and "Show Console"
  // (Ctrl+L).
  QAction* savePlotAction;
  QAction* copyDataAction;
  QAction* addToComparisonAction;
  QAction* showConsoleAction;

  // Shows the window, and its console window beside it when standard output
  // is not a terminal (StandardOutputIsTerminal), as for a start from the
  // desktop menu, where no one would read the lines otherwise.
  void ShowAtStart();

  // The creation handler: sizes the plot's frame and shade bitmap, reads and
  // draws the date of the fields, and enables the buttons (EndBusy).
  void StartUp();

  // The texts of yearEdit, monthEdit, dayEdit, read in this order.
  DateTexts GetDateTexts() const;
  // Writes the year, month and day texts into yearEdit, monthEdit, dayEdit in this
  // order; a write that changes a field runs OnDateEdited before the next
  // field is written, a write of the text a field holds does nothing.
  void SetDateTexts(const DateTexts& texts);
  // DateAccepted of the fields' texts for the data file's last day
  // `fileLastDay` (which writes the reason of a refusal).
  bool DateIsValid(const FileLastDay& fileLastDay) const;
  // The data file that the window reads, the one it was opened on
  // ("termdata.txt" in the working directory unless its argument named a file).
  const std::string& DataFile() const { return dataFile_; }
  // The last day of DataFile() (LastDayOf) for one command, found afresh
  // when the command's date rules first need it, so that a file replaced while
  // the window is open is seen at the next command; noFileDay without a
  // search for a file known to hold no data line (DataFileHoldsNoDataLine).
  FileLastDay LastDayOfDataFile();
  // The data set of the date in the fields:
  // ReadDataSetOf(GetDateTexts(), LastDayOfDataFile()).
  DataPoints ReadDataSet();
  // The data set of the date `texts`, read from DataFile() with the years the
  // file's last day `fileLastDay` opens, as the window reads every date: the
  // walk of "Previous" and "Next" reads the dates it steps to without writing
  // them into the fields. When the file cannot be opened, the OpenError thrown
  // names the folder looked in and how to point the window at data, and the
  // installed sample data's folder when the window has one.
  DataPoints ReadDataSetOf(const DateTexts& texts, const FileLastDay& fileLastDay);
  // Whether DataFile() as it stands holds no data line: checked
  // (NoDataLineReason) once for each state of the file, its stamp, the reason
  // then written on the console, so that a broken file is named once and the
  // reads after need not search it again.
  bool DataFileHoldsNoDataLine();
  // The step of "Previous" and "Next": moves `date` by `days` days. Nothing
  // moves for a date DateAccepted refuses for `fileLastDay` (it writes its line)
  // or for day 0. The walk steps its own copy of the date, not the fields.
  void StepDate(DateTexts& date, int days, const FileLastDay& fileLastDay) const;
  // The kind the " LifeTimes " group has chosen; with none chosen a value
  // of no kind, which draws no curve.
  LifeTimeKind ChosenKind() const;
  // ClearPlot, then markers, axes and the curve of the kind and MTBF of the
  // controls when there are points; true then.
  bool Redraw();
  // Writes the plot image as it stands, its pixels unchanged, to `path` in the
  // image format of its suffix (EncodeImage), with PlotTexts of what it shows:
  // the day, kind and MTBF drawn, tau and the objective after "Best Fit", the
  // data file and "termstructure" (for a plain white plot only the last two).
  // The file is replaced whole or left as it was. Throws IoError for a suffix
  // that names no format Qt writes and when the file cannot be written.
  void SavePlotTo(const std::string& path);
  // The day's valid points, one line each, term in months and rate in percent
  // as the file writes them (FifteenDigits), separated by a tab ("3\t1.83"),
  // after the header
  // line "Term in months\tRate in % on YYYY-MM-DD"; every line ends with a line
  // feed. "" when the data set is empty.
  std::string DataText() const;
  // The comparison window, made by the first "Add to Comparison"; nullptr
  // before it.
  ComparisonWindow* Comparison() const { return comparison_; }
  // The console window, made with this one.
  ConsoleWindow* Console() const { return console_; }

  // The busy state: hourglass cursor, the six buttons disabled. Remembers
  // the control that has the window's focus, which disabling its button moves.
  void BeginBusy();
  // The idle state: the six buttons enabled, the focus back on the control
  // that had it at BeginBusy, default cursor.
  void EndBusy();

  // The data set the commands draw and fit: the last one read that had data
  // or none, normalised (ScaleDataSet).
  const DataPoints& DataSet() const { return points_; }
  // Makes `points` the data set, as a read that succeeds does (for a set no
  // data file gives).
  void SetDataSet(DataPoints points) { points_ = std::move(points); }
  // The plot's frame and its shade bitmap, as StartUp made them.
  const PlotFrame& Frame() const { return frame_; }
  const Bitmap& Shade() const { return shade_; }
  // The kind and MTBF (tau) of the curve drawn last; 0 before the first.
  LifeTimeKind DrawnKind() const { return drawnKind_; }
  double DrawnMtbf() const { return drawnMtbf_; }
  // The precision of the data set at the last Best Fit that found a tau; 0
  // before the first.
  double Precision() const { return precision_; }

 public slots:
  // "Redraw": draws the data set again with the kind and MTBF of the controls.
  void OnRedraw();
  // "Read Data : ": reads the date of the fields and draws it.
  void OnReadData();
  // "Previous" and "Next": walk back or on to the nearest day with data.
  void OnPrevious();
  void OnNext();
  // "Reset": the default date, read and drawn.
  void OnReset();
  // "Best Fit".
  void OnBestFit();
  // The guard of the three date fields.
  void OnDateEdited();
  // A click in the " LifeTimes " group: redraw.
  void OnLifeTimeChosen();
  // "Save Plot…": asks for a file in the save dialog (PNG by default) and
  // writes the plot there with SavePlotTo; nothing when the user cancels.
  void OnSavePlot();
  // "Copy Data": DataText on the clipboard; the clipboard is left alone when
  // the data set is empty.
  void OnCopyData();
  // "Add to Comparison": adds the day the plot shows to the comparison
  // window, which opens when it is closed (made the first time, beside this
  // window) but neither comes to the front nor takes the focus; when the
  // plot shows no day, the date of the fields is read as "Read Data : "
  // reads it without drawing, whose console lines say why it has no data,
  // and added only when it has data. The comparison's status line says
  // what was added, or why not (there already, the list full, no data).
  void OnAddToComparison();
  // "Show Console": the console window shown (beside this one the first
  // time), raised and given the focus.
  void OnShowConsole();

 private:
  void BuildLayout();
  void ConnectEvents();
  // Runs one command at the handler boundary: an error that escapes it is
  // shown in a message box titled with the caption, and the window returns
  // to its idle state (buttons enabled, default cursor); the data set stays
  // as it was, since commands assign it only after a read succeeds.
  void Command(const std::function<void()>& work);
  // The search of "Previous" and "Next" from `date`: steps it by `step` days
  // until a day with data is read and drawn, the date is refused or it
  // leaves the span from 2 January 1962 to SpanEnd of the data file's last
  // day (InSpan); `date` is then the last date stepped to. The date fields
  // are neither read nor written.
  void Walk(DateTexts& date, int step, const FileLastDay& fileLastDay);
  // The command of "Previous" (step -1) and "Next" (step 1): nothing but
  // the line of DateAccepted for a date of the fields it refuses; else the
  // plot cleared, the Walk from the date of the fields, and the date it
  // ended on written into the fields, also when an error ends it.
  void StepToDayWithData(int step);
  // A plain white plot of the window's data file.
  ShownPlot WhitePlot() const;
  // The six buttons, in the order of the layout: redrawButton, readDataButton,
  // previousButton, nextButton, resetButton, bestFitButton.
  std::array<QPushButton*, 6> Buttons() const;

  const Calendar dates_{};  // the date routines
  std::string dataFile_;
  std::string sampleFolder_;  // of the installed sample data; empty without one
  DataPoints points_;
  PlotFrame frame_;
  Bitmap shade_;  // the off-screen bitmap of "Bleeding"
  LifeTimeKind drawnKind_ = Calibrate;
  double drawnMtbf_ = 0.0;
  double precision_ = 0.0;
  // The day and the points as read of the data set, for "Copy Data", and
  // what the plot image shows, for the texts "Save Plot…" writes with it.
  // Each read that succeeds and each drawing sets them.
  std::string dataSetDay_;
  DataPoints dataSetRaw_;
  // The state of the data file last checked for a data line, and whether it
  // held none.
  std::optional<FileStamp> checkedFile_;
  bool checkedFileHoldsNoDataLine_ = false;
  ShownPlot shownPlot_;
  // The control that had the window's focus when the running command began.
  QPointer<QWidget> focusBeforeBusy_;
  // The comparison and the console windows, windows of their own owned by
  // this one.
  ComparisonWindow* comparison_ = nullptr;
  ConsoleWindow* console_ = nullptr;
};
