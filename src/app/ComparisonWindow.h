#pragma once
// The window "Comparison — Term Structure of Interest Rates": the yield
// curves of several days side by side, drawn by the curves figure of
// `termfit curves` (CurvesFigure.h), with the list of its days, the view
// (points joined or a fitted model; par, zero, forward or discount), a
// status line at the pointer, and the figure saved or its data copied.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChartPicture.h"
#include "app/CurvePlayerPanel.h"
#include "calendar/Date.h"
#include "curves/Curves.h"
#include "figures/CurvesFigure.h"
#include "platform/ImageSize.h"

// The figure of the comparison: the chart painted at the widget's size,
// exactly as `termfit curves` paints a raster picture of that size. The
// pointer's moves over it are reported. From the keyboard, with the focus
// on it, Left and Right step to the previous and next point of a day, Up
// and Down to the day before or after in the legend (at its point nearest
// in term); the point stepped to is ringed and reported as the pointer
// there.
class CurvesFigureView : public QWidget {
  Q_OBJECT
 public:
  explicit CurvesFigureView(QWidget* parent);

  // Shows `chart`, laid out afresh for the widget's size; a chart without
  // a series shows `whenEmpty` instead.
  void SetChart(ChartSpec chart, std::string whenEmpty);
  // The chart shown and its layout for the widget's size.
  const ChartSpec& Chart() const { return chart_; }
  const ChartLayout& Layout() const { return layout_; }
  // The series of the days' points, the named ones with points, in the
  // legend's order: one a day, in the order of the days.
  std::vector<const ChartSeries*> DaySeries() const;
  // The picture shown: width() x height() pixels of layout at the screen's
  // device pixel ratio.
  const QImage& Picture() const { return picture_; }
  // The picture laid out at width() x height() and drawn at `ratio` device
  // pixels to each (ChartCanvas).
  QImage PictureAt(double ratio) const;

 signals:
  // The pointer at `at` (widget pixels) over the figure; Left at (-1, -1).
  void PointerMoved(QPoint at);
  // The keyboard's point: the `point`-th of the `series`-th of DaySeries.
  void KeyPointChosen(std::size_t series, std::size_t point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Lays the chart out for the widget's size and paints the picture.
  void Repaint();
  // The keyboard's point kept within the chart, and reported at its pixel;
  // nothing without a point.
  void ReportKeyPoint();

  ChartSpec chart_;
  std::string whenEmpty_;
  ChartLayout layout_;
  QImage picture_;
  // The keyboard's point: the day (among DaySeries) and its point.
  std::size_t keyDay_ = 0;
  std::size_t keyPoint_ = 0;
};

// The comparison window. Its days are read from the data file of the main
// window, each at most once and at most mostCurveDays of them, and listed
// (in the list and in the figure's legend) in date order; each keeps the
// colour and marker it was given when it was added (the first ones no day
// present has) until it is removed. Days come from the main window (Ctrl+D)
// and from the date field of its panel (Return or "Add").
class ComparisonWindow : public QWidget {
  Q_OBJECT
 public:
  // The window for the data file `dataFile`, empty, at the size kept from
  // its last showing (QSettings), else 900 x 560; its date field within the
  // days of the file.
  explicit ComparisonWindow(std::string dataFile, QWidget* parent = nullptr);
  ~ComparisonWindow() override;

  // The controls: the figure, the date field (with a calendar) and "Add",
  // the list of days, "Remove", "Clear", the
  // model (points joined, Nelson–Siegel, Svensson) and the curve shown
  // (par, zero, forward, discount, or the change from the first day),
  // "Save Figure…", "Copy Data" and the status line.
  CurvesFigureView* figure;
  QDateEdit* dateEdit;
  QPushButton* addButton;
  QListWidget* dayList;
  QPushButton* removeButton;
  QPushButton* clearButton;
  QComboBox* modelBox;
  QComboBox* showBox;
  QPushButton* saveButton;
  QPushButton* copyButton;
  QLabel* statusLine;
  // The player: ticked, the figure's place shows its frames of the days of
  // the data file, the comparison's days on top.
  QCheckBox* playerBox;
  CurvePlayerPanel* player;
  PlayerFrameView* playerView;
  QStackedWidget* figureStack;

  // Adds the day `date`, read from the data file, at its place in date
  // order, and makes it the current one of the list: "" when it was added,
  // else why not. The status line says which: "<date> added" (or why the
  // model cannot fit it), or the day is there already, the list holds
  // mostCurveDays days, or the file gives the day no valid point. Throws
  // what the reading of the file throws.
  std::string AddDay(const Date& date);
  // Removes the day at `row` of the list, which the status line says;
  // nothing for a row outside it.
  void RemoveDay(int row);
  // Removes every day.
  void Clear();
  // The days in the list, YYYY-MM-DD, in date order.
  std::vector<std::string> Days() const;
  // The place of the day `iso` in the series' colours, dashes and markers
  // (SeriesColour, SeriesDash, SeriesMarker); nothing for a day not in the
  // list.
  std::optional<std::size_t> StyleOf(const std::string& iso) const;
  // The days of the data file, first and last, that the date field offers
  // (its range); read afresh at each showing of the window.
  std::pair<Date, Date> FileDays() const;

  // The view of the controls, and the view set into them.
  CurvesView View() const;
  void SetView(const CurvesView& view);

  // The texts of the figure's picture, as `termfit curves` writes them.
  std::vector<std::pair<std::string, std::string>> Texts() const;
  // Writes the figure at the size shown (the player's frame while it shows
  // one, as `termfit curves --from` writes it) to `path`, in the format of its
  // suffix (svg, pdf or a raster format Qt writes), with Texts(): the file
  // `termfit curves` writes for the same days, view and size (a raster one
  // at `dotsPerInch`, as its --dpi; svg and pdf take 96 only). The file is
  // replaced whole or left as it was. Throws IoError for another suffix,
  // nothing drawn (no day, or one day in the change view), a raster picture
  // too large to draw (ImageSize::Drawable), or a file that cannot be
  // written.
  void SaveFigureTo(const std::string& path, double dotsPerInch = layoutDotsPerInch) const;
  // Why there is no figure to save ("" when there is one).
  std::string NothingToSave() const;
  // The name the save dialog offers: "curves", the model (when there is
  // one), the view (ViewName) and the days, joined by "-", and ".png":
  // "curves-zero-1980-03-25-2018-07-25.png"; with "frame-" and the day in
  // front while the player shows a frame.
  std::string SuggestedFileName() const;
  // The values of the view shown at the terms of the file, a line each:
  // date, term in years (FifteenDigits) and value, separated by tabs, after
  // the header "Date\tTerm in years\t" and the value axis's title with
  // where the values come from ("points joined", "bootstrapped from the
  // observed yields", "Svensson fit"). The values are those drawn at each
  // day's points: the rates (par, the points joined), the model's (with a
  // model), the curve's of the day's discount function, or the change from
  // the first day in basis points; rates in percent with 4 decimals,
  // discount factors with 6, changes with 2. "" when nothing is drawn.
  std::string DataText() const;
  // The status line's text for the pointer at `at` (widget pixels of the
  // figure): the nearest point's date, term and value, and the value of
  // that day's curve at the pointer's term (the joining line's without a
  // model); "" off the plot area or without a day.
  std::string StatusAt(QPoint at) const;
  // The status line's text for the `point`-th point of the `series`-th
  // series of the figure's DaySeries: as StatusAt, with the curve's value
  // at the point's own term; "" when there is no such point.
  std::string StatusAtPoint(std::size_t series, std::size_t point) const;

 public slots:
  // "Save Figure…" (Ctrl+S): asks for a file (PNG by default) and, for a
  // raster one, its resolution (24 to 2400 dots an inch, the screen's
  // density first: 96 times its device pixel ratio), and writes the figure
  // there; nothing when the user cancels either.
  void OnSaveFigure();
  // "Copy Data" (Ctrl+C): DataText on the clipboard, left alone without a
  // day.
  void OnCopyData();
  // "Add" and Return in the date field: adds the date of the field.
  void OnAddDate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Return and Enter in the date field add its date.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A day of the comparison: its date, its place among the series' styles,
  // and its valid points (CurvePointsOf, the 1-month yield among them where
  // the file has it).
  struct ComparedDay {
    std::string iso;
    std::size_t style;
    std::vector<CurvePoint> valid;
  };

  void BuildLayout();
  void ConnectEvents();
  // Builds the figure and the list afresh from the days and the view. Gives
  // the notes of the days the view's model cannot fit, one a line, "" when
  // none; the status line says them, else what the pointer points at.
  std::string Rebuild();
  // The first style no day has.
  std::size_t FreeStyle() const;
  // The index in days_ of the day whose series (a named series of the
  // figure) is `series`.
  std::size_t DayOfSeries(const ChartSeries& series) const;
  // The status line's text for `point` of the day series `series` with its
  // curve's value at `years`.
  std::string StatusText(const ChartSeries& series, const ChartPoint& point, double years) const;
  // Sets the date field's range to FileDays().
  void RangeDateField();
  // Runs a command of the window: an error that escapes it is shown in a
  // message box titled with the caption.
  void Command(const std::function<void()>& work);
  // Keeps the window's size and place for its next showing.
  void KeepGeometry() const;

  std::string dataFile_;
  std::vector<ComparedDay> days_;  // in date order
  // Each day's curve under the view (as CurvesFigure::AddDay gives it), in the order of days_.
  std::vector<std::function<double(double)>> curves_;
  // Where the pointer was last over the figure; (-1, -1) when it left.
  QPoint pointer_{-1, -1};
};
