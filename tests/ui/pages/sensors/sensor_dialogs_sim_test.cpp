// The outlet dialog of a sensor programme and the reference-curve editor over
// the simulated system: what they start from, the mouse on the curve, and
// what lands in the controller's memory, or does not.
#include <QComboBox>
#include <QPushButton>
#include <QToolTip>
#include <QWindow>

#include "form_curva_rif.h"
#include "form_sensore_a.h"
#include "sensor_page_fixture.h"

namespace reefdesk::test {
namespace {

// Tests reach the dialogs in two ways. Some trigger a page action and let a script stored in
// Ui.Script answer the dialog; the script has to be set first, because the checks right after the
// trigger already expect the dialog to be closed. Others build a dialog directly on Module, after
// SelectSensor, and work its controls or curve themselves.
class SensorDialogsSimTest : public SensorPageTest {
 protected:
  void SetUp() override {
    SensorPageTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check
    // ConnectController would run on a half-built fixture.
    if (HasFatalFailure()) return;
    ConnectController();
  }

  // The outlet dialog's script: the two activation items, then OK.
  void AnswerOutlet(int switchItem, int actionItem) {
    // The script runs after this helper has returned, so both items are captured by value;
    // references to the parameters would dangle.
    Ui.Script = [=](QDialog& dialog) {
      // The cast is unchecked: set this script only before an action that opens the outlet dialog.
      auto& form = static_cast<TFormSensoreA&>(dialog);
      form.ComboLivello().setCurrentIndex(switchItem);
      form.ComboAttivazione().setCurrentIndex(actionItem);
      QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
    };
  }

  // Drags a point of the editor's curve to where value lies on its axis.
  static void Drag(TFormCurvaRif& editor, int point, double value) {
    QWidget& view = *editor.ChartCurva().viewport();
    const QPoint from = editor.PointPosition(point);
    QChart& chart = *editor.ChartCurva().chart();
    // The target goes from value to chart position, then to scene, then to viewport pixels, the
    // coordinates the mouse events use. It keeps the point's own hour, so the drag is vertical.
    const QPoint to = editor.ChartCurva().mapFromScene(chart.mapToScene(
        chart.mapToPosition(QPointF(editor.Model().Hour(point), value), &editor.Series())));
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    // A two-pixel step in the direction of the target comes before the jump. Pixel y grows
    // downwards, so dragging from 25.0 to 20.0 starts with +2 and dragging to 30.0 with -2.
    QTest::mouseMove(&view, from + QPoint(0, to.y() > from.y() ? 2 : -2));
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
  }

  // Call this before Drag or any hover: pixel positions mean something only once the chart is laid
  // out, and windowHandle() is null until the native window exists.
  static void ShowEditor(TFormCurvaRif& editor) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  }
};

TEST_F(SensorDialogsSimTest, AboveTheReferenceOnlyForAMeasuringSensor) {
  OpenKind(0);
  constexpr int kFirstFreeOutlet = 3;
  AnswerOutlet(1, 1);
  Page().Commands().ActionSensorInsert->trigger();
  // The stored byte holds the programme in its low bits, 0x80 for item 1 of ComboLivello and 0x40
  // for item 1 of ComboAttivazione.
  EXPECT_EQ(Programma(kFirstFreeOutlet), 0x80 | 0x40 | kReferenceProgram);
  EXPECT_EQ(Uscita(kFirstFreeOutlet), 0x00) << "unit entry 0, outlet A";
  EXPECT_EQ(Analog().StringGridUsciteSensoreA().ListedRows(), 2);
  // The grid lists just the outlets of the selected programme, so its second row stands for table
  // entry 3; CurrentEntry gives the entry, not the row.
  EXPECT_EQ(Analog().StringGridUsciteSensoreA().CurrentEntry(), kFirstFreeOutlet);

  OpenKind(5);
  Ui.Script = [](QDialog& dialog) {
    auto& form = static_cast<TFormSensoreA&>(dialog);
    EXPECT_FALSE(form.ComboAttivazione().isVisible());
    // The hidden combo is set to 1 on purpose: the byte expected below has no 0x40, so a choice
    // the user can't see must not be stored.
    form.ComboAttivazione().setCurrentIndex(1);
    form.ComboLivello().setCurrentIndex(1);
    QTest::mouseClick(&form.ButtonOk(), Qt::LeftButton);
  };
  Page().Commands().ActionSensorInsert->trigger();
  // The first insert took entry 3, so this one lands in entry 4.
  EXPECT_EQ(Programma(kFirstFreeOutlet + 1), 0x80 | kLevelProgram);
}

TEST_F(SensorDialogsSimTest, AnOutletInUseIsShownAsStored) {
  OpenKind(0);
  ClickTab(Analog().TabControlProgSensoriA(), 1);  // outlet entry 1: unit 1, B, above
  Ui.Script = [](QDialog& dialog) {
    auto& form = static_cast<TFormSensoreA&>(dialog);
    EXPECT_EQ(form.ComboUP().currentData().toInt(), 1);
    EXPECT_EQ(form.ComboUscita().currentIndex(), 1);
    EXPECT_EQ(form.ComboLivello().currentIndex(), 0);
    EXPECT_EQ(form.ComboAttivazione().currentIndex(), 1);
    QTest::mouseClick(&form.ButtonAnnulla(), Qt::LeftButton);
  };
  Page().Commands().ActionSensorModify->trigger();
  // The expectations inside the script would be skipped silently if no dialog opened; this count
  // proves that it ran.
  EXPECT_EQ(Ui.DialogsRun, 1);
  EXPECT_EQ(Programma(1), 0x40 | kCurveProgram);
}

TEST_F(SensorDialogsSimTest, ACancelledDuplicateIsFreedAndTheSourceSelected) {
  OpenKind(0);
  Ui.Script = [](QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonAnnulla"), Qt::LeftButton);
  };
  Page().Commands().ActionSensorDuplicate->trigger();
  EXPECT_EQ(Ui.DialogsRun, 1);
  // 63 in the programme byte marks a free entry. The copy would have used entry 3, the first free
  // one.
  EXPECT_EQ(Programma(3), 63);
  EXPECT_EQ(Analog().StringGridUsciteSensoreA().ListedRows(), 1);
  EXPECT_EQ(Analog().StringGridUsciteSensoreA().CurrentEntry(), 0);
  EXPECT_EQ(Page().PageState().CurrentProgramOutput, 0);
}

TEST_F(SensorDialogsSimTest, WithoutAPowerUnitOnTheBusNothingCanBeStored) {
  // Every power unit's address beyond the slaves.
  TMsBaseData& table = *Module->DefinizioneCiabatte;
  for (int entry = 0; entry < table.GetDetectedDimensionX(); ++entry)
    table.SetVectorField(entry, Module->FPowerUnitAddressField, 255);
  Module->SelectSensor(kTemperature);
  // The form is built after the addresses are changed, so it finds no unit to offer from the
  // start.
  TFormSensoreA form(*Module, kReferenceProgram, 3);
  EXPECT_EQ(form.ComboUP().count(), 0);
  EXPECT_FALSE(form.ButtonOk().isEnabled());
  EXPECT_FALSE(form.ComboUscita().isEnabled());
}

TEST_F(SensorDialogsSimTest, TheEditorsPointsSpreadOverTheDay) {
  Module->SelectSensor(kTemperature);
  // An int selects a row of the controller's curves, a vector the caller's own values.
  TFormCurvaRif rows(*Module, 2);
  EXPECT_EQ(rows.Model().PointCount(), kCurvePoints);
  // Points are two hours apart here: point 1 stands at 2 o'clock and point 11 at 22.
  EXPECT_EQ(rows.ValueEdit(1).Label()->Caption(), "2.");
  EXPECT_EQ(rows.ValueEdit(11).Label()->Caption(), "22.");
  for (int point = 0; point < kCurvePoints; ++point)
    EXPECT_DOUBLE_EQ(rows.ValueEdit(point).GetDouble(), 25.0) << "a free row starts at 25.0";
  // The series has one point more than the model: the closing point at hour 24 repeats the value
  // of hour 0.
  ASSERT_EQ(rows.Series().count(), kCurvePoints + 1);
  EXPECT_EQ(rows.Series().at(kCurvePoints), QPointF(24, 25.0));

  std::vector<double> day(24, 26.0);
  // The spacing follows the number of values: 24 values give one point an hour, so point 23 stands
  // at 23 o'clock.
  TFormCurvaRif hours(*Module, day);
  EXPECT_EQ(hours.ValueEdit(0).Label()->Caption(), "0.");
  EXPECT_EQ(hours.ValueEdit(23).Label()->Caption(), "23.");
  EXPECT_EQ(hours.Series().at(23), QPointF(23, 26.0));

  TFormCurvaRif used(*Module, 1);
  EXPECT_DOUBLE_EQ(used.ValueEdit(3).GetDouble(), 24.3) << "raw 243";
}

TEST_F(SensorDialogsSimTest, DraggingTheFirstOrTheClosingPointMovesBoth) {
  Module->SelectSensor(kTemperature);
  TFormCurvaRif editor(*Module, 0);
  ShowEditor(editor);
  Drag(editor, 0, 30.0);
  // A drag ends on a whole pixel and the value on a 0.1 step, so the result is only near 30.0. The
  // two ends are compared exactly, since they must hold the same value.
  EXPECT_NEAR(editor.Series().at(0).y(), 30.0, 0.15);
  EXPECT_EQ(editor.Series().at(kCurvePoints).y(), editor.Series().at(0).y());
  EXPECT_EQ(editor.ValueEdit(0).GetDouble(), editor.Series().at(0).y()) << "on the 0.1 step";
  // Index kCurvePoints is the closing point, which has no edit of its own; its value shows in edit
  // 0.
  Drag(editor, kCurvePoints, 20.0);
  EXPECT_NEAR(editor.Series().at(0).y(), 20.0, 0.15);
  EXPECT_EQ(editor.ValueEdit(0).GetDouble(), editor.Series().at(kCurvePoints).y());
  EXPECT_DOUBLE_EQ(editor.Series().at(1).y(), 25.1) << "the others stay";
}

TEST_F(SensorDialogsSimTest, APointUnderTheMouseShowsItsHourAndValue) {
  Module->SelectSensor(kTemperature);
  TFormCurvaRif editor(*Module, 0);
  ShowEditor(editor);
  QWidget& view = *editor.ChartCurva().viewport();
  // The mouse moves over the window without a button down, as the window
  // system reports it.
  QWindow& window = *editor.windowHandle();
  const auto hover = [&](QPoint at) {
    QTest::mouseMove(&window, window.mapFromGlobal(view.mapToGlobal(at)));
  };
  // Row 0 holds 25.0 .. 25.5 raw in tenths; point 3 stands at 6 o'clock.
  hover(editor.PointPosition(3));
  // The tooltip appears and disappears with a delay, so both states are polled for up to five
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
  EXPECT_EQ(QToolTip::text(), UiComposedText(*Module->Translator, 217, "6") + "\n" + Text(218) +
                                  " : 25.3 " + QString::fromUtf8("°C"));
  EXPECT_EQ(view.cursor().shape(), Qt::SizeVerCursor);
  // Away from every point: no hint, the plain cursor.
  hover((editor.PointPosition(3) + editor.PointPosition(4)) / 2 + QPoint(0, 40));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SensorDialogsSimTest, ADropOutsideTheAxisIsRefused) {
  Module->SelectSensor(kTemperature);
  TFormCurvaRif editor(*Module, 0);
  ShowEditor(editor);
  const double before = editor.Series().at(4).y();
  Drag(editor, 4, 36.0);  // the axis ends at 35.0
  // The drop is refused, not clamped: the point returns to its old value instead of stopping at
  // 35.0.
  EXPECT_DOUBLE_EQ(editor.Series().at(4).y(), before);
  EXPECT_DOUBLE_EQ(editor.ValueEdit(4).GetDouble(), before);
}

TEST_F(SensorDialogsSimTest, OkWritesEveryPointOfTheRowRaw) {
  Module->SelectSensor(kTemperature);
  TFormCurvaRif editor(*Module, 2);
  ShowEditor(editor);
  Type(editor.ValueEdit(5), "27.4");
  EXPECT_DOUBLE_EQ(editor.Series().at(5).y(), 27.4);
  QTest::mouseClick(&editor.ButtonOk(), Qt::LeftButton);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  // Row 2 was free and starts at 25.0, so the untouched points are written as 250 and the typed
  // 27.4 as 274; OK stores the whole row, not just the change.
  for (int point = 0; point < kCurvePoints; ++point)
    EXPECT_EQ(CurvePoint(2, point), point == 5 ? 274 : 250) << point;
  EXPECT_EQ(Module->CurveRiferimenti->GetMatrixElement(2, 5), 274) << "unbound: raw again";
}

TEST_F(SensorDialogsSimTest, ACallersArrayIsEditedWithoutTouchingTheController) {
  Module->SelectSensor(kTemperature);
  std::vector<double> values(kCurvePoints, 22.0);
  // Counted after the sensor is selected and before the editor opens, so an equal count at the end
  // means that editing and OK put no frame on the bus.
  const std::size_t frames = System.Simulator().frameLog().size();
  {
    TFormCurvaRif editor(*Module, values);
    ShowEditor(editor);
    Type(editor.ValueEdit(2), "23.5");
    Drag(editor, 0, 30.0);
    QTest::mouseClick(&editor.ButtonOk(), Qt::LeftButton);
  }
  EXPECT_EQ(System.Simulator().frameLog().size(), frames);
  // Checked once the editor is destroyed: the typed and the dragged value must both be in the
  // caller's vector by then, with the other points as they were.
  EXPECT_DOUBLE_EQ(values[2], 23.5);
  EXPECT_NEAR(values[0], 30.0, 0.15);
  EXPECT_DOUBLE_EQ(values[1], 22.0);
}

}  // namespace
}  // namespace reefdesk::test
