// The program: the data module first, then the main window, then the event
// loop. An error that escapes is shown in a message box.
#include <QApplication>
#include <exception>

#include "form_carica_dati.h"
#include "form_main_ktr.h"
#include "hydro_data_module.h"
#include "mapping_dialog.h"
#include "program_ui.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Loading..."));
  reefdesk::TProgramUi ui;
  try {
    reefdesk::THydroDataModule module(ui);
    reefdesk::TProgramMappingDialogs mappingDialogs(ui);
    module.SetMappingDialogs(&mappingDialogs);
    reefdesk::TProgramLoadProgressWindows progressWindows(*module.Translator);
    module.SetLoadProgressWindows(&progressWindows);
    reefdesk::TFormMainKtr window(module);
    reefdesk::FormMainKtr = &window;
    window.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    ui.ShowMessage(QString::fromLocal8Bit(error.what()), QStringLiteral("Reefdesk"),
                   reefdesk::TMessageIcon::Error);
  } catch (...) {
    ui.ShowMessage(QString(), QStringLiteral("Reefdesk"), reefdesk::TMessageIcon::Error);
  }
  return 0;
}
