// The controls of the dimmable-light page: the settings sheet with the tree,
// the module and moon panels, and the simple-programme sheet.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dimmerlights_page.h"

namespace reefdesk {

namespace {

// Indexed by channel, so channel 2 is C; the string must hold at least kChannels letters.
constexpr char kChannelLetters[] = "ABCDEF";
constexpr char kMoonLetters[] = "AB";
constexpr int kTreeWidth = 180;
constexpr int kUpDownWidth = 20;
// Shows 6:30 as 06h:30m; the quoted letters are literal text. The simple-programme pickers use it
// for start time and durations alike.
constexpr char kSimpleTimeFormat[] = "HH'h':mm'm'";
constexpr char kMoonTimeFormat[] = "HH:mm";

// Each arg call fills the lowest numbered marker left, so the letter takes %1 and the number %2:
// Label%1NomeNeonDimmerLuce%2 with C and 2 gives LabelCNomeNeonDimmerLuce2.
QString Named(const char* pattern, QChar letter, int n) {
  return QString::fromLatin1(pattern).arg(letter).arg(n);
}
QString Named(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

// The parent widget owns the control and deletes it. The name matters beyond this point:
// BuildCaptions ties its texts to controls by these names, so a name changed here must change
// there too.
template <typename T>
T* Make(QWidget& parent, const QString& name) {
  auto* control = new T(&parent);
  control->setObjectName(name);
  return control;
}

// The tag tells the pickers of one box apart: 1 to 3 for a moon's noon, start and end, and 1
// upwards for a simple programme's times in column order.
QTimeEdit* MakePicker(QWidget& parent, const QString& name, const char* format, int tag) {
  auto* picker = Make<QTimeEdit>(parent, name);
  picker->setDisplayFormat(QString::fromLatin1(format));
  SetTag(*picker, tag);
  return picker;
}

}  // namespace

// Makes one level edit with its up-down and unit label, at the full level range until
// ApplyLevelEdit sets another. The caller places the controls in its grid and connects the up-down
// afterwards, so the setup here reaches no handler. The returned struct merely points at the
// controls, which belong to parent.
TLevelControls TDimmerLightPage::MakeLevelControls(QWidget& parent, const QString& edit,
                                                   const QString& upDown) {
  TLevelControls level;
  level.Edit = Make<TNumericEditEx>(parent, edit);
  level.Edit->SetLabelPresent(false);
  level.Edit->SetPrecision(1);
  level.Edit->SetMinValue(light_rules::kLowestLevel);
  level.Edit->SetMaxValue(light_rules::kHighestLevel);
  // Sends the edit's key presses through eventFilter, which picks out Return and Enter.
  level.Edit->installEventFilter(this);
  level.UpDown = Make<QSpinBox>(parent, upDown);
  level.UpDown->setRange(light_rules::kLowestLevel, light_rules::kHighestLevel);
  // Derives the width from the hinted height, which leaves the box little more than its buttons: a
  // hint of 24 gives 44 pixels.
  level.UpDown->setFixedWidth(level.UpDown->sizeHint().height() + kUpDownWidth);
  // BuildCaptions later reads this name back from the label, so it needs no pattern there.
  level.Unit = Make<QLabel>(parent, edit + QStringLiteral("Label"));
  return level;
}

// Lays out the tree beside one column that holds the module panels and then the moon panels. They
// can share the column because TreeViewDimmerLuceNewChange leaves at most one of each kind on
// view.
void TDimmerLightPage::BuildSettingsSheet(QWidget& sheet) {
  auto* layout = new QHBoxLayout(&sheet);
  FTree = Make<QTreeWidget>(sheet, QStringLiteral("TreeViewDimmerLuceNew"));
  FTree->setHeaderHidden(true);
  FTree->setFixedWidth(kTreeWidth);
  layout->addWidget(FTree);
  auto* panels = new QVBoxLayout;
  for (int n = 0; n < light_rules::kPanels; ++n) BuildModulePanel(sheet, n);
  for (const TModulePanel& panel : FModulePanels) panels->addWidget(panel.Group);
  for (int n = 0; n < light_rules::kPanels; ++n) BuildMoonPanel(sheet, n);
  for (const TMoonPanel& panel : FMoonPanels) panels->addWidget(panel.Panel);
  // The stretch takes the free height, so the visible panels stay at the top.
  panels->addStretch(1);
  layout->addLayout(panels, 1);
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { TreeViewDimmerLuceNewChange(); });
}

// Builds panel n, whose control names count from 1. The handlers hold a reference to the array
// element, which stays valid because FModulePanels is a fixed array that lives as long as the
// page.
void TDimmerLightPage::BuildModulePanel(QWidget& parent, int n) {
  const int number = n + 1;
  TModulePanel& panel = FModulePanels[static_cast<std::size_t>(n)];
  panel.Group = Make<QGroupBox>(parent, Named("GroupBoxModuloDimmerLuce%1", number));
  // Stays hidden until RefreshModulePanel gives it a module.
  panel.Group->hide();
  auto* grid = new QGridLayout(panel.Group);
  // The module's own controls sit on a panel of their own, so that hiding
  // the channel rows leaves them alone.
  auto* header = Make<QWidget>(*panel.Group, Named("PanelModuloDimmerLuce%1", number));
  auto* top = new QHBoxLayout(header);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(Make<QLabel>(*header, Named("LabelNomeModuloDimmerLuce%1", number)));
  panel.Name = Make<QLineEdit>(*header, Named("EditNomeModuloDimmerLuce%1", number));
  panel.Name->setMaxLength(16);
  top->addWidget(panel.Name);
  top->addWidget(Make<QLabel>(*header, Named("LabelModalitaModuloDimmerLuce%1", number)));
  panel.Mode = Make<QComboBox>(*header, Named("ComboModalitaModuloDimmerLuce%1", number));
  top->addWidget(panel.Mode);
  top->addWidget(Make<QLabel>(*header, Named("LabelTipoProgrammiDimmerLuce%1", number)));
  panel.ProgramType = Make<QComboBox>(*header, Named("ComboTipoProgrammiDimmerLuce%1", number));
  top->addWidget(panel.ProgramType);
  // Row 0 spans the six columns that the channel rows below use.
  grid->addWidget(header, 0, 0, 1, 6);
  connect(panel.Name, &QLineEdit::returnPressed, this,
          [this, &panel] { EditNomeModuloDimmerLuce1KeyPress(panel); });
  // activated comes from a user's choice alone, so filling the list or selecting by code does not
  // run the handler.
  connect(panel.Mode, &QComboBox::activated, this,
          [this, &panel] { ComboModalitaModuloDimmerLuce1Change(panel); });
  connect(panel.ProgramType, &QComboBox::activated, this,
          [this, &panel] { ComboTipoProgrammiDimmerLuce1Change(panel); });
  for (int c = 0; c < light_rules::kChannels; ++c) {
    const QChar letter = QLatin1Char(kChannelLetters[c]);
    TChannelRow& row = panel.Channels[static_cast<std::size_t>(c)];
    row.Label = Make<QLabel>(*panel.Group, Named("Label%1NomeNeonDimmerLuce%2", letter, number));
    row.Name = Make<QLineEdit>(*panel.Group, Named("Edit%1NomeNeonDimmerLuce%2", letter, number));
    row.Name->setMaxLength(16);
    row.Mode =
        Make<QComboBox>(*panel.Group, Named("Combo%1ModalitaNeonDimmerLuce%2", letter, number));
    row.Level =
        MakeLevelControls(*panel.Group, Named("Edit%1PotenzaNeonDimmerLuce%2", letter, number),
                          Named("UpDown%1PotenzaNeonDimmerLuce%2", letter, number));
    // The tag gives each control of the row its channel index, from 0.
    for (QWidget* control :
         {static_cast<QWidget*>(row.Label), static_cast<QWidget*>(row.Name),
          static_cast<QWidget*>(row.Mode), static_cast<QWidget*>(row.Level.Edit),
          static_cast<QWidget*>(row.Level.UpDown), static_cast<QWidget*>(row.Level.Unit)}) {
      SetTag(*control, c);
    }
    // The order of this list sets the columns: the unit label goes between the edit and its
    // up-down. Channel 0 takes grid row 1, below the header.
    int column = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(row.Label), static_cast<QWidget*>(row.Name),
          static_cast<QWidget*>(row.Mode), static_cast<QWidget*>(row.Level.Edit),
          static_cast<QWidget*>(row.Level.Unit), static_cast<QWidget*>(row.Level.UpDown)}) {
      grid->addWidget(control, c + 1, column++);
    }
    connect(row.Name, &QLineEdit::returnPressed, this,
            [this, &panel, c] { EditANomeNeonDimmerLuce1KeyPress(panel, c); });
    connect(row.Mode, &QComboBox::activated, this,
            [this, &panel, c] { ComboAModalitaNeonDimmerLuce1Change(panel, c); });
    // valueChanged also fires when code sets the box, which is why ApplyLevelEdit and ShowLevel
    // block its signals first.
    connect(row.Level.UpDown, &QSpinBox::valueChanged, this, [this, &panel, c](int position) {
      UpDownAPotenzaNeonDimmerLuce1ChangingEx(panel, c, position);
    });
  }
}

// Builds moon panel n with one group box per moon. A box has the name and enable check on top,
// then mode and level, then the noon time, then the window's start and end. The panel stays hidden
// until the tree selection calls for it, and the same handler then hides boxes beyond the module's
// moon count.
void TDimmerLightPage::BuildMoonPanel(QWidget& parent, int n) {
  const int number = n + 1;
  TMoonPanel& panel = FMoonPanels[static_cast<std::size_t>(n)];
  panel.Panel = Make<QWidget>(parent, Named("GroupBoxLunaModuloDimmerLuce%1", number));
  panel.Panel->hide();
  auto* column = new QVBoxLayout(panel.Panel);
  for (int m = 0; m < light_rules::kMoons; ++m) {
    const QChar letter = QLatin1Char(kMoonLetters[m]);
    TMoonSlot& slot = panel.Moons[static_cast<std::size_t>(m)];
    slot.Panel = Make<QGroupBox>(*panel.Panel, Named("GroupBoxLuna%1DimmerLuce%2", letter, number));
    SetTag(*slot.Panel, m);
    QWidget& box = *slot.Panel;
    auto* grid = new QGridLayout(slot.Panel);
    slot.Inner = Make<QWidget>(box, Named("PanelLuna%1NomeDimmerLuce%2", letter, number));
    auto* inner = new QHBoxLayout(slot.Inner);
    inner->addWidget(
        Make<QLabel>(*slot.Inner, Named("LabelLuna%1NomeDimmerLuce%2", letter, number)));
    slot.Enabled =
        Make<QCheckBox>(*slot.Inner, Named("CheckLuna%1AbilitaDimmerLuce%2", letter, number));
    inner->addWidget(slot.Enabled);
    grid->addWidget(slot.Inner, 0, 0, 1, 6);
    auto* modeLabel = Make<QLabel>(box, Named("LabelLuna%1ModalitaDimmerLuce%2", letter, number));
    slot.Mode = Make<QComboBox>(box, Named("ComboLuna%1ModalitaDimmerLuce%2", letter, number));
    slot.Level = MakeLevelControls(box, Named("EditLuna%1PotenzaDimmerLuce%2", letter, number),
                                   Named("UpDownLuna%1PotenzaDimmerLuce%2", letter, number));
    auto* noonLabel = Make<QLabel>(box, Named("LabelLuna%1MezzoDimmerLuce%2", letter, number));
    slot.Noon = MakePicker(box, Named("DateTimeLuna%1MezzoDimmerLuce%2", letter, number),
                           kMoonTimeFormat, 1);
    // Moon B's window pickers carry the letter after "Da" and "A".
    const char* fromName = m == 0 ? "DateTimeLuna%1DaDimmerLuce%2" : "DateTimeLunaDa%1DimmerLuce%2";
    // For panel 1 the end pickers are DateTimeLunaAADimmerLuce1 for moon A and
    // DateTimeLunaABDimmerLuce1 for moon B.
    const char* toName = m == 0 ? "DateTimeLuna%1ADimmerLuce%2" : "DateTimeLunaA%1DimmerLuce%2";
    slot.FromLabel = Make<QLabel>(box, Named("LabelLuna%1DaDimmerLuce%2", letter, number));
    // Label and picker of one time share a tag: 2 for the start, 3 for the end.
    SetTag(*slot.FromLabel, 2);
    slot.From = MakePicker(box, Named(fromName, letter, number), kMoonTimeFormat, 2);
    slot.ToLabel = Make<QLabel>(box, Named("LabelLuna%1ADimmerLuce%2", letter, number));
    SetTag(*slot.ToLabel, 3);
    slot.To = MakePicker(box, Named(toName, letter, number), kMoonTimeFormat, 3);
    grid->addWidget(modeLabel, 1, 0);
    grid->addWidget(slot.Mode, 1, 1);
    grid->addWidget(slot.Level.Edit, 1, 2);
    grid->addWidget(slot.Level.Unit, 1, 3);
    grid->addWidget(slot.Level.UpDown, 1, 4);
    grid->addWidget(noonLabel, 2, 0);
    grid->addWidget(slot.Noon, 2, 1);
    grid->addWidget(slot.FromLabel, 3, 0);
    grid->addWidget(slot.From, 3, 1);
    grid->addWidget(slot.ToLabel, 3, 2);
    grid->addWidget(slot.To, 3, 3);
    column->addWidget(slot.Panel);
    connect(slot.Mode, &QComboBox::activated, this,
            [this, &slot, m] { ComboLunaAModalitaDimmerLuce1Change(slot, m); });
    connect(slot.Level.UpDown, &QSpinBox::valueChanged, this, [this, &slot, m](int position) {
      UpDownLunaAPotenzaDimmerLuce1ChangingEx(slot, m, position);
    });
    connect(slot.Enabled, &QCheckBox::clicked, this,
            [this, &slot, m] { CheckLunaAAbilitaDimmerLuce1Click(slot, m); });
    // timeChanged also follows a time set by code; SetTimeQuietly fills a picker without running
    // these handlers.
    connect(slot.From, &QTimeEdit::timeChanged, this,
            [this, &slot, m] { DateTimeLunaADaDimmerLuce1Change(slot, m); });
    // This handler serves the end of the window; the noon picker has none.
    connect(slot.To, &QTimeEdit::timeChanged, this,
            [this, &slot, m] { DateTimeLunaAMezzoDimmerLuce1Change(slot, m); });
    // The noon time is only shown: no operation of the module takes it.
    slot.Noon->setReadOnly(true);
  }
}

// Builds one group per module panel, with a row of labels over a row of time pickers and a store
// button beneath. The groups start hidden.
void TDimmerLightPage::BuildSimpleSheet(QWidget& sheet) {
  auto* layout = new QVBoxLayout(&sheet);
  // Entry t of both lists belongs to column t, so their orders must agree; the same t indexes
  // Pickers and, plus 1, becomes the picker's tag.
  static constexpr const char* kPickers[kSimpleTimes] = {
      "DateTimeInizioAlbaDimmerLuce%1", "DateTimeDurataAlbaDimmerLuce%1",
      "DateTimeDurataGiornoDimmerLuce%1", "DateTimeDurataTramontoDimmerLuce%1"};
  static constexpr const char* kLabels[kSimpleTimes] = {
      "LabelInizioAlbaDimmerLuce%1", "LabelDurataAlbaDimmerLuce%1", "LabelDurataGiornoDimmerLuce%1",
      "LabelDurataTramontoDimmerLuce%1"};
  for (int n = 0; n < light_rules::kPanels; ++n) {
    const int number = n + 1;
    TSimpleProgramPanel& panel = FSimplePanels[static_cast<std::size_t>(n)];
    panel.Group = Make<QGroupBox>(sheet, Named("GroupProgrammaSempliceDimmerLuce%1", number));
    panel.Group->hide();
    auto* groupLayout = new QVBoxLayout(panel.Group);
    panel.Panel = Make<QWidget>(*panel.Group, Named("PanelProgrammaSempliceDimmerLuce%1", number));
    auto* grid = new QGridLayout(panel.Panel);
    for (int t = 0; t < kSimpleTimes; ++t) {
      grid->addWidget(Make<QLabel>(*panel.Panel, Named(kLabels[t], number)), 0, t);
      QTimeEdit* picker =
          MakePicker(*panel.Panel, Named(kPickers[t], number), kSimpleTimeFormat, t + 1);
      panel.Pickers[static_cast<std::size_t>(t)] = picker;
      grid->addWidget(picker, 1, t);
      // The lambda copies the pointer, as picker is local to the loop, while the store button's
      // lambda can refer to the member array's element.
      connect(picker, &QTimeEdit::timeChanged, this,
              [this, picker] { PickerInizioV1Change(*picker); });
    }
    groupLayout->addWidget(panel.Panel);
    panel.Store = Make<QPushButton>(*panel.Group, Named("ButtonMemorizzaPSDimmerLuce%1", number));
    groupLayout->addWidget(panel.Store);
    connect(panel.Store, &QPushButton::clicked, this,
            [this, &panel] { ButtonMemorizzaPSDimmerLuce1Click(panel); });
    layout->addWidget(panel.Group);
  }
  layout->addStretch(1);
}

// Lists which numbered text goes on which control, by object name. It must run after the sheets
// are built, because the unit labels are reached through the panel structs.
void TDimmerLightPage::BuildCaptions() {
  TCaptionTable table = {Control(QStringLiteral("TabImpostazioniDimmerLuce"), 1029),
                         Control(QStringLiteral("TabProgrammiComplessiDimmerLuce"), 1030),
                         Control(QStringLiteral("TabProgrammiSempliciDimmerLuce"), 1031),
                         Control(QStringLiteral("TabLunaDimmerLuce"), 1032)};
  // Runs from 1 because the control names do; 2 yields LabelNomeModuloDimmerLuce2, for instance.
  for (int number = 1; number <= light_rules::kPanels; ++number) {
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, int>>{
             {"LabelNomeModuloDimmerLuce%1", 112},
             {"LabelModalitaModuloDimmerLuce%1", 1002},
             {"LabelTipoProgrammiDimmerLuce%1", 1012},
             {"LabelInizioAlbaDimmerLuce%1", 1018},
             {"LabelDurataAlbaDimmerLuce%1", 1019},
             {"LabelDurataGiornoDimmerLuce%1", 1020},
             {"LabelDurataTramontoDimmerLuce%1", 1021},
             {"ButtonMemorizzaPSDimmerLuce%1", 529}}) {
      table.push_back(Control(Named(name, number), text));
    }
    // Turns each letter into the character that Named puts in the name, giving both moons the same
    // texts.
    for (const char* letter : {"A", "B"}) {
      const QChar l = QLatin1Char(letter[0]);
      table.push_back(Composed(Named("LabelLuna%1NomeDimmerLuce%2", l, number), 848, QString()));
      table.push_back(Control(Named("CheckLuna%1AbilitaDimmerLuce%2", l, number), 1011));
      table.push_back(Control(Named("LabelLuna%1ModalitaDimmerLuce%2", l, number), 777));
      table.push_back(Control(Named("LabelLuna%1MezzoDimmerLuce%2", l, number), 834));
      table.push_back(Control(Named("LabelLuna%1DaDimmerLuce%2", l, number), 118));
      table.push_back(Control(Named("LabelLuna%1ADimmerLuce%2", l, number), 119));
    }
  }
  // The "%" beside every level edit.
  for (const TModulePanel& panel : FModulePanels)
    for (const TChannelRow& row : panel.Channels)
      table.push_back(Control(row.Level.Unit->objectName(), 1169));
  for (const TMoonPanel& panel : FMoonPanels)
    for (const TMoonSlot& slot : panel.Moons)
      table.push_back(Control(slot.Level.Unit->objectName(), 1169));
  SetCaptions(std::move(table));
}

}  // namespace reefdesk
